#pragma once

#include "values/findings.h"

#include <QDate>
#include <QDateTime>

namespace history {

// One search as the history keeps it.
struct SearchRecord {
    QDateTime searched_at; // in UTC as read back: shown in local time
    QDate count_day;       // the day the two counts describe: the service answers with the day before the search
    search::Findings found;
};

struct KeywordSummary {
    QString keyword;
    int records = 0;
    QDateTime last_search; // in UTC; invalid for a watched keyword without records
    bool watched = false;
    // The counts and verdict of the keyword's latest day with counts; zero without one.
    int total_count = 0;
    int biz_count = 0;
    bool opportunity = false;
};

} // namespace history
