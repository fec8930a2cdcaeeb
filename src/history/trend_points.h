#pragma once

#include "history/search_record.h"
#include "history/trend_point.h"

#include <vector>

namespace history {

// The last search of each day, by day; a day without a search is missing, which the chart shows as a gap.
// Searches that gave no counts are left out.
std::vector<TrendPoint> trend_days(const std::vector<SearchRecord>& records);

} // namespace history
