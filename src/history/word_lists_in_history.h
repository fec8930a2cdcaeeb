#pragma once

#include "store/team_server.h"
#include "word_book/word_book.h"

#include <functional>

namespace history {

// Keeps the word book's lists in the history at `location`, as it is at each call, as edits (WordListKeeper): on a
// team's server they wait on disk while it is away. A list that cannot be kept still holds for this run.
roots::WordBook::Keeping word_lists_in_history(std::function<HistoryLocation()> location);

} // namespace history
