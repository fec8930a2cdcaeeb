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

int append_row(QTableWidget* results, const QStringList& texts) {
    const int row = results->rowCount();
    results->insertRow(row);
    for (int column = 0; column < texts.size(); ++column)
        results->setItem(row, column, new QTableWidgetItem(texts[column]));
    return row;
}

} // namespace

void query_keyword_statistics(const SearchContext& context) {
    const SearchControls& controls = context.controls;
    clear_lists(controls);
    const std::string reply = post_keyword_form(context, statistics_path, "word=");
    const std::optional<KeywordStatistics> statistics = read_keyword_statistics(reply);
    if (!statistics) {
        context.show_message(no_information);
        return;
    }
    const int row = append_row(controls.results, {controls.keyword->text(), widgets::from_gbk(statistics->totalnum),
                                                  widgets::from_gbk(statistics->biznum)});
    if (holds_opportunity(count_from_text(statistics->totalnum), count_from_text(statistics->biznum))) {
        controls.results->setItem(row, 3, new QTableWidgetItem(QStringLiteral("蕴含商机")));
        query_related_keywords(context);
    } else {
        controls.results->setItem(row, 3, new QTableWidgetItem(QStringLiteral("没有商机")));
        context.show_message(no_information);
    }
}

} // namespace search
