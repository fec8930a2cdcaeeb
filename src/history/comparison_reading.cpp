/*
 * Gathers the daily counts of the keywords in a comparison, with one store read for each keyword
 * not yet gathered, and passes on the first failure in place of a partial result.
 */
#include "history/comparison_reading.h"

namespace history {

ReadResult<trends::KeywordDays> comparison_days(Store& store, const std::vector<trends::SeriesSpec>& series,
                                                const QString& member) {
    trends::KeywordDays days;
    for (const trends::SeriesSpec& one : series)
        for (const QString& keyword : one.keywords) {
            if (days.count(keyword))
                continue;
            ReadResult<std::vector<TrendPoint>> read = store.trend(keyword, member);
            if (!read.ok())
                return read.failure();
            // Tested before days[keyword], which would add an empty entry for the keyword.
            if (read.rows().empty())
                continue;
            std::vector<trends::DayCounts>& own = days[keyword];
            for (const TrendPoint& point : read.rows())
                own.push_back({point.day, point.total, point.biz});
        }
    return days;
}

} // namespace history
