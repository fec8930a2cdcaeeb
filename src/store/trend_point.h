#pragma once

#include <QDate>

namespace history {

// What the chart draws of one day: the counts of the keyword's last search that described it.
struct TrendPoint {
    QDate day;
    int total = 0;
    int biz = 0;
    bool opportunity = false;

    bool operator==(const TrendPoint&) const = default;
};

} // namespace history
