#include "search/keyword_search.h"

#include "search/queries.h"

#include <QLineEdit>
#include <QListWidget>

namespace search {

KeywordSearch::KeywordSearch(SearchContext context) : context_(std::move(context)) {}

std::optional<Findings> KeywordSearch::run_search() {
    Findings found;
    found.keyword = context_.controls.keyword->text();
    if (found.keyword.isEmpty()) {
        context_.show_message(QStringLiteral("请输入需要查询的关键字"));
        return std::nullopt;
    }
    query_keyword_statistics(context_, found);
    query_demand_regions(context_, found);
    query_demand_volumes(context_, found);
    if (context_.search_completed)
        context_.search_completed(found);
    return found;
}

void KeywordSearch::search_from_list(QListWidget* list) {
    if (list->selectedItems().isEmpty())
        return;
    const QListWidgetItem* focus_entry = list->currentItem();
    // The text is copied into the box before run_search clears the lists and deletes the entry.
    // Without a current entry the box becomes empty, and run_search only shows its prompt.
    context_.controls.keyword->setText(focus_entry ? focus_entry->text() : QString());
    run_search();
}

} // namespace search
