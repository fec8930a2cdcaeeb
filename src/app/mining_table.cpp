/*
 * Lays out a mining run as rows of text: a header row, then nine cells for each keyword.
 */
#include "app/mining_table.h"

#include "collect/batch_table.h"

namespace app {

QList<QStringList> mining_table(const std::vector<collect::MinedKeyword>& mined) {
    QList<QStringList> rows{{QStringLiteral("关键字"), QStringLiteral("层级"), QStringLiteral("来源关键字"),
                             QStringLiteral("昨日百度查询数量"), QStringLiteral("包含明确需求数量"),
                             QStringLiteral("是否有商业机会"), QStringLiteral("网民搜索的类似关键字"),
                             QStringLiteral("网民搜索的精确关键字"), QStringLiteral("需求地区排行及需求量")}};
    for (const collect::MinedKeyword& keyword : mined) {
        const search::Findings& found = keyword.found;
        // The cells follow the headers one for one, so a column has to be added or moved in both
        // places. A list becomes a single cell: the similar keywords a and b read a、b.
        rows.append({found.keyword, QString::number(keyword.level), keyword.source, found.total, found.biz,
                     found.verdict, found.similar.join(u'、'), found.exact.join(u'、'),
                     collect::regions_with_volumes(found)});
    }
    return rows;
}

} // namespace app
