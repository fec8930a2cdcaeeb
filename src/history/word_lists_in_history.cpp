/*
 * Makes a callback that hands word edits to one keeper, shared by all copies of the callback,
 * asking for the location anew at each call.
 */
#include "history/word_lists_in_history.h"

#include "store/word_list_keeper.h"

#include <memory>

namespace history {

roots::WordBook::Keeping word_lists_in_history(std::function<HistoryLocation()> location) {
    auto keeper = std::make_shared<WordListKeeper>();
    return [keeper, location = std::move(location)](const std::vector<roots::WordEdit>& edits) {
        return keeper->keep(location(), edits);
    };
}

} // namespace history
