#pragma once

#include "history/search_record.h"

#include <QDate>

#include <vector>

namespace history {

struct TrendPoint {
    QDate day; // the day the counts describe
    int total = 0;
    int biz = 0;
    bool opportunity = false;
};

// The last search of each day, day by day, cut into runs of consecutive days: a day without a search is a gap
// between two runs. Searches that gave no counts are left out.
std::vector<std::vector<TrendPoint>> trend_runs(const std::vector<SearchRecord>& records);

} // namespace history
