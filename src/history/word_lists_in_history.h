#pragma once

#include "store/team_server.h"
#include "word_book/word_book.h"

#include <functional>

namespace history {

// Keeps the word book's lists in the history at `location`, as it is at each read or write, through a connection
// opened on the book's thread for each. A list that cannot be kept still holds for this run.
roots::WordBook::Keeping word_lists_in_history(std::function<HistoryLocation()> location);

} // namespace history
