#include "history/trend_points.h"

#include "search/statistics_reply.h"
#include "widgets/gbk_text.h"

#include <map>

namespace history {

std::vector<TrendPoint> trend_days(const std::vector<SearchRecord>& records) {
    std::map<QDate, const SearchRecord*> last_of_day;
    for (const SearchRecord& record : records)
        if (!record.found.verdict.isEmpty() && record.count_day.isValid()) {
            const SearchRecord*& last = last_of_day[record.count_day];
            if (!last || last->searched_at <= record.searched_at)
                last = &record;
        }
    std::vector<TrendPoint> days;
    days.reserve(last_of_day.size());
    for (const auto& [day, record] : last_of_day) {
        // Read as the verdict was judged, so that the chart and the row agree.
        days.push_back({day, search::count_from_text(widgets::to_gbk(record->found.total)),
                        search::count_from_text(widgets::to_gbk(record->found.biz)),
                        record->found.holds_opportunity()});
    }
    return days;
}

} // namespace history
