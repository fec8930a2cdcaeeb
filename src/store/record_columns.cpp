/*
 * Pairs the column list with the values of one search, so that SQL built from the list can bind
 * them by position. The thirteen names and the thirteen values must stay in the same order; a
 * column added to one has to be added to the other at the same place.
 */
#include "store/record_columns.h"

#include "store/json_texts.h"
#include "values/findings.h"

namespace history {

// "similar" is quoted for PostgreSQL, where it is a keyword.
const QString record_columns = QStringLiteral("searched_at, count_day, keyword, total, biz, verdict, opportunity,"
                                              " total_count, biz_count, \"similar\", exact, regions, volumes");

QDate count_day_of(const QDateTime& searched_at) {
    // Converting to local time comes first because it can change the date: 20:00 UTC on 1 March is
    // 04:00 on 2 March at UTC+8, which gives 1 March.
    return searched_at.toLocalTime().date().addDays(-1);
}

QVariantList record_values(const search::Findings& found, const QDateTime& searched_at) {
    return {searched_at.toMSecsSinceEpoch(),
            count_day_of(searched_at).toString(Qt::ISODate),
            found.keyword,
            found.total,
            found.biz,
            found.verdict,
            found.opportunity,
            found.total_count,
            found.biz_count,
            to_json(found.similar),
            to_json(found.exact),
            to_json(found.regions),
            to_json(found.volumes)};
}

} // namespace history
