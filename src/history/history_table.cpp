/*
 * Turns search records into a table of text: one row of headings, then a row for each record in
 * the order given.
 */
#include "history/history_table.h"

#include "collect/batch_table.h"

namespace history {

QStringList history_headers() {
    return {QStringLiteral("搜索时间"),
            QStringLiteral("数据日期"),
            QStringLiteral("关键字"),
            QStringLiteral("昨日百度查询数量"),
            QStringLiteral("包含明确需求数量"),
            QStringLiteral("是否有商业机会"),
            QStringLiteral("网民搜索的类似关键字"),
            QStringLiteral("网民搜索的精确关键字"),
            QStringLiteral("需求地区排行及需求量")};
}

// Cells match history_headers() by position alone, so a column added or moved in one must change
// in the other.
QStringList history_row(const SearchRecord& record) {
    const search::Findings& found = record.found;
    // Local time; an invalid count day below gives an empty cell.
    return {record.searched_at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            record.count_day.toString(Qt::ISODate),
            found.keyword,
            found.total,
            found.biz,
            found.verdict,
            found.similar.join(u'、'),
            found.exact.join(u'、'),
            collect::regions_with_volumes(found)};
}

QList<QStringList> history_table(const std::vector<SearchRecord>& records) {
    QList<QStringList> rows{history_headers()};
    // One more for the headings: 3 records make 4 rows, none still make 1.
    rows.reserve(qsizetype(records.size()) + 1);
    for (const SearchRecord& record : records)
        rows.append(history_row(record));
    return rows;
}

} // namespace history
