#include "history/word_lists_in_history.h"

#include "store/history_store.h"

#include <memory>
#include <optional>

namespace history {

roots::WordBook::Keeping word_lists_in_history(std::function<HistoryLocation()> location) {
    const auto opened = [location = std::move(location)] {
        auto store = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, location());
        return open_patiently(*store) ? std::move(store) : nullptr;
    };
    return {[opened]() -> std::optional<roots::WordLists> {
                const std::unique_ptr<Store> store = opened();
                if (!store)
                    return std::nullopt;
                ReadResult<roots::WordLists> lists = store->word_lists();
                return lists.ok() ? std::optional(std::move(lists).rows()) : std::nullopt;
            },
            [opened](const roots::WordLists& lists) {
                if (const std::unique_ptr<Store> store = opened())
                    store->keep_word_lists(lists);
            }};
}

} // namespace history
