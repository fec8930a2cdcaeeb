#include "window_search/keyword_search.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace search {

namespace {

const QString no_information = QStringLiteral("没有找到相关信息");

// Fills the window's controls from each query as its replies come in, and says when nothing was found.
class WindowSteps : public SearchSteps {
public:
    explicit WindowSteps(const SearchContext& context) : context_(context) {}

    void statistics_read(const Findings& found) override {
        if (found.has_row())
            append_row({found.keyword, found.total, found.biz, found.verdict});
        if (!found.opportunity)
            context_.show_message(no_information);
    }
    // One insertion per list: its model and view then update once, not once per entry.
    void related_read(const Findings& found) override {
        context_.controls.similar->addItems(found.similar);
        context_.controls.exact->addItems(found.exact);
    }
    void regions_read(const Findings& found) override { context_.controls.regions->addItems(found.regions); }
    void volumes_read(const Findings& found) override { context_.controls.volumes->addItems(found.volumes); }

private:
    void append_row(const QStringList& texts) {
        QTableWidget* results = context_.controls.results;
        const int row = results->rowCount();
        results->insertRow(row);
        for (int column = 0; column < texts.size(); ++column)
            results->setItem(row, column, new QTableWidgetItem(texts[column]));
    }

    const SearchContext& context_;
};

void clear_lists(const SearchControls& controls) {
    controls.similar->clear();
    controls.exact->clear();
    controls.regions->clear();
    controls.volumes->clear();
}

} // namespace

KeywordSearch::KeywordSearch(SearchContext context) : context_(std::move(context)), finder_(context_.service_host) {}

std::optional<Findings> KeywordSearch::run_search() {
    const QString keyword = context_.controls.keyword->text();
    if (keyword.isEmpty()) {
        context_.show_message(QStringLiteral("请输入需要查询的关键字"));
        return std::nullopt;
    }
    clear_lists(context_.controls);
    WindowSteps steps(context_);
    const SearchOutcome outcome = finder_.find_for_window(keyword, steps);
    // A request that failed leaves an empty reply, which is no "no data": nothing is handed on to be recorded.
    if (outcome && context_.search_completed)
        context_.search_completed(outcome.findings);
    return outcome.findings;
}

void KeywordSearch::search_from_list(QListWidget* list) {
    if (list->selectedItems().isEmpty())
        return;
    const QListWidgetItem* focus_entry = list->currentItem();
    context_.controls.keyword->setText(focus_entry ? focus_entry->text() : QString());
    run_search();
}

} // namespace search
