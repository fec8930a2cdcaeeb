#pragma once

#include "store/team_server.h"
#include "values/word_edits.h"

#include <chrono>
#include <optional>
#include <vector>

namespace history {

// Keeps the user's word lists in the history at a location as edits, on the one thread that uses it (the word
// book's), with a connection opened for each call. Nothing is written before the lists were read on that
// connection, and a write changes only the words its edits name. For a team's server the edits wait on disk beside
// the server's queue until the server has them; sending is tried again after a pause growing from 1 s to 10 s while
// the server is away. Edits that could be kept nowhere (a file that cannot be read) are held for the next call.
class WordListKeeper {
public:
    using Clock = std::chrono::steady_clock;

    // Keeps `edits` (none: only reads) at `location`: the lists as kept there with every edit given so far, or
    // nothing when they cannot be read now.
    roots::KeptLists keep(const HistoryLocation& location, const std::vector<roots::WordEdit>& edits);

private:
    roots::KeptLists keep_in_file(const QString& path);
    roots::KeptLists keep_on_server(const Server& server);

    std::vector<roots::WordEdit> held_;
    std::optional<Clock::time_point> next_try_;
    Clock::duration pause_{};
};

} // namespace history
