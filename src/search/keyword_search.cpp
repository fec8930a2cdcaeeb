#include "search/keyword_search.h"

#include "search/queries.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace search {

KeywordSearch::KeywordSearch(SearchContext context) : context_(std::move(context)) {}

void KeywordSearch::run_search() {
    const QString keyword = context_.controls.keyword->text();
    if (keyword.isEmpty()) {
        context_.show_message(QStringLiteral("请输入需要查询的关键字"));
        return;
    }
    const int rows_before = context_.controls.results->rowCount();
    query_keyword_statistics(context_);
    query_demand_regions(context_);
    query_demand_volumes(context_);
    if (context_.search_completed)
        context_.search_completed(keyword, rows_before);
}

void KeywordSearch::search_from_list(QListWidget* list) {
    if (list->selectedItems().isEmpty())
        return;
    const QListWidgetItem* focus_entry = list->currentItem();
    context_.controls.keyword->setText(focus_entry ? focus_entry->text() : QString());
    run_search();
}

} // namespace search
