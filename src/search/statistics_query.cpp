#include "search/keyword_service.h"
#include "search/queries.h"
#include "search/statistics_reply.h"

#include "widgets/gbk_text.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace search {

namespace {

const QString no_information = QStringLiteral("没有找到相关信息");

void clear_lists(const SearchControls& controls) {
    controls.similar->clear();
    controls.exact->clear();
    controls.regions->clear();
    controls.volumes->clear();
}

void append_row(QTableWidget* results, const QStringList& texts) {
    const int row = results->rowCount();
    results->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
        results->setItem(row, column, new QTableWidgetItem(texts[column]));
}

} // namespace

void query_keyword_statistics(const SearchContext& context, Findings& found) {
    const SearchControls& controls = context.controls;
    clear_lists(controls);
    const std::string reply = post_keyword_form(context, statistics_path, "word=");
    const std::optional<KeywordStatistics> statistics = read_keyword_statistics(reply);
    if (!statistics) {
        context.show_message(no_information);
        return;
    }
    found.total = widgets::from_gbk(statistics->totalnum);
    found.biz = widgets::from_gbk(statistics->biznum);
    found.total_count = count_from_text(statistics->totalnum);
    found.biz_count = count_from_text(statistics->biznum);
    found.opportunity = holds_opportunity(found.total_count, found.biz_count);
    found.verdict = verdict_text(found.opportunity);
    append_row(controls.results, {controls.keyword->text(), found.total, found.biz, found.verdict});
    if (found.opportunity)
        query_related_keywords(context, found);
    else
        context.show_message(no_information);
}

} // namespace search
