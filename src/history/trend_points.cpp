/*
 * Reduces search records to one chart point per day. The map sorts the days and holds pointers
 * into the caller's records, used only during the call.
 */
#include "history/trend_points.h"

#include <map>

namespace history {

std::vector<TrendPoint> trend_days(const std::vector<SearchRecord>& records) {
    std::map<QDate, const SearchRecord*> last_of_day;
    for (const SearchRecord& record : records)
        if (record.found.has_row() && record.count_day.isValid()) {
            const SearchRecord*& last = last_of_day[record.count_day];
            // Of two searches at the same time, the one later in the list wins.
            if (!last || last->searched_at <= record.searched_at)
                last = &record;
        }
    std::vector<TrendPoint> days;
    days.reserve(last_of_day.size());
    for (const auto& [day, record] : last_of_day)
        days.push_back({day, record->found.total_count, record->found.biz_count, record->found.opportunity});
    return days;
}

} // namespace history
