/*
 * Runs a keyword search with no window: the constructor builds a KeywordSearch's controls under
 * one holder widget, and each search types its keyword into them, starts the run and empties the
 * results table afterwards, so one object serves many keywords in turn.
 */
#include "app/hidden_search.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace app {

HiddenSearch::HiddenSearch(const std::string& service_host) {
    controls_.keyword = new QLineEdit(&holder_);
    controls_.results = new QTableWidget(0, 4, &holder_);
    controls_.similar = new QListWidget(&holder_);
    controls_.exact = new QListWidget(&holder_);
    controls_.regions = new QListWidget(&holder_);
    controls_.volumes = new QListWidget(&holder_);
    search_ = std::make_unique<search::KeywordSearch>(
        search::SearchContext{controls_, service_host, [](const QString&) {}, {}});
}

HiddenSearch::~HiddenSearch() = default;

search::Findings HiddenSearch::search(const QString& keyword) {
    controls_.keyword->setText(keyword);
    // Returned when the run yields nothing: it carries the keyword and no results.
    search::Findings nothing_found;
    nothing_found.keyword = keyword;
    const std::optional<search::Findings> found = search_->run_search();
    // Each search adds a row; a long run would keep them all.
    controls_.results->setRowCount(0);
    return found.value_or(nothing_found);
}

} // namespace app
