#pragma once

#include "history/search_record.h"

#include <vector>

class QChart;

namespace history {

inline constexpr const char* total_series_name = "昨日百度查询数量";
inline constexpr const char* biz_series_name = "包含明确需求数量";
inline constexpr const char* opportunity_series_name = "蕴含商机";

// The two counts of one keyword by day as lines, one line series per run of consecutive days so that a day
// without a search stays a gap, and the opportunity days as marks on the 昨日百度查询数量 line. A point's x is
// the day's local noon in milliseconds since the epoch.
QChart* trend_chart(const std::vector<SearchRecord>& records);

} // namespace history
