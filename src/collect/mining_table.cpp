/*
 * Turns mined keywords into text cells: mining_row() fills one row in the column order of
 * mining_columns(), and mining_table() extends both with the same three list columns, so a change
 * to one needs the matching change in the other.
 */
#include "collect/mining_table.h"

#include "collect/batch_table.h"

namespace collect {

QStringList mining_columns() {
    return {QStringLiteral("关键字"),           QStringLiteral("层级"),
            QStringLiteral("来源关键字"),       QStringLiteral("昨日百度查询数量"),
            QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会")};
}

QStringList mining_row(const MinedKeyword& mined) {
    const search::Findings& found = mined.found;
    return {found.keyword, QString::number(mined.level), mined.source, found.total, found.biz, found.verdict};
}

// Gives nine columns, six shared ones plus three lists, and just the header row for no keywords.
// Every pointer is dereferenced, so none may be null.
QList<QStringList> mining_table(const std::vector<const MinedKeyword*>& keywords) {
    QList<QStringList> rows{mining_columns() + QStringList{QStringLiteral("网民搜索的类似关键字"),
                                                           QStringLiteral("网民搜索的精确关键字"),
                                                           QStringLiteral("需求地区排行及需求量")}};
    for (const MinedKeyword* mined : keywords)
        rows.append(mining_row(*mined) + QStringList{mined->found.similar.join(u'、'), mined->found.exact.join(u'、'),
                                                     regions_with_volumes(mined->found)});
    return rows;
}

} // namespace collect
