/*
 * Turns findings into rows of text ready for export, flattening each record's lists into single
 * cells.
 */
#include "collect/batch_table.h"

#include <algorithm>

namespace collect {

QString regions_with_volumes(const search::Findings& record) {
    // The longer list decides, and value() gives an empty string past the end of the shorter:
    // regions 广东 and 浙江 with the one volume 1200 give "广东:1200；浙江:".
    const qsizetype count = std::max(record.regions.size(), record.volumes.size());
    QStringList pairs;
    pairs.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        pairs.append(record.regions.value(i) + u':' + record.volumes.value(i));
    return pairs.join(u'；');
}

QList<QStringList> batch_table(const std::vector<search::Findings>& records) {
    // The header row is there even when there are no records.
    QList<QStringList> rows{{QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                             QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会"),
                             QStringLiteral("网民搜索的类似关键字"), QStringLiteral("网民搜索的精确关键字"),
                             QStringLiteral("需求地区排行及需求量")}};
    for (const search::Findings& record : records)
        rows.append({record.keyword, record.total, record.biz, record.verdict, record.similar.join(u'、'),
                     record.exact.join(u'、'), regions_with_volumes(record)});
    return rows;
}

} // namespace collect
