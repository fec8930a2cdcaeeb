#pragma once

#include "trends/comparison_text.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace trends {

// A keyword's counts of one day, as the history keeps them (its last search describing that day).
struct DayCounts {
    QDate day;
    qint64 total = 0; // 昨日查询数量
    qint64 biz = 0;   // 明确需求数量

    bool operator==(const DayCounts&) const = default;
};

// Each keyword's days in ascending order, each day at most once; a keyword without records is absent.
using KeywordDays = std::map<QString, std::vector<DayCounts>>;

enum class Measure { total, biz, share };
enum class Scale { absolute, indexed };

// The days shown: the last `days` ending on the latest day any series has a record, all of them, or two dates.
struct DayRange {
    enum class Kind { last_days, all, between };
    Kind kind = Kind::all;
    int days = 0;
    QDate from;
    QDate to;

    static DayRange last(int days) { return {Kind::last_days, days, {}, {}}; }
    static DayRange whole() { return {}; }
    static DayRange dates(QDate from, QDate to) { return {Kind::between, 0, from, to}; }
    bool operator==(const DayRange&) const = default;
};

struct ComparisonOptions {
    Measure measure = Measure::total;
    Scale scale = Scale::absolute;
    DayRange range;
    bool log_axis = false;

    bool operator==(const ComparisonOptions&) const = default;
};

struct ComparedSeries {
    QString name;
    QString colour;
    QStringList keywords; // those the history holds, summed
    QStringList missing;  // those it holds no record of
    // One per day from the comparison's first to its last; none on a gap.
    std::vector<std::optional<double>> values;
};

// The series side by side over one range of days.
struct Comparison {
    QDate first; // invalid when there is no day to show
    QDate last;
    ComparisonOptions options;
    std::vector<ComparedSeries> series;

    int day_count() const { return first.isValid() ? int(first.daysTo(last)) + 1 : 0; }
    QDate day(int index) const { return first.addDays(index); }
};

// The longest range two dates may span (a century): dates from outside never make a table of millions of rows.
inline constexpr int most_days = 36'525;

// A day without a record is a gap, never a zero. A synonym the history has no record of is left out of its sum
// (and listed as missing); on a day where only some of the others have a record the series has a gap, since a
// part of the sum would read as a fall. The share is 明确需求数量 as a percentage of 昨日查询数量, a gap where the
// latter is 0. Indexed, a series is 100 on the first day of the range with a value above 0 and in proportion on
// the others; a series never above 0 has no index, and so no values.
Comparison compare(const std::vector<SeriesSpec>& series, const KeywordDays& days, const ComparisonOptions& options);

// The value as the table and the hover write it: whole counts, an index to one decimal, a share to two with "%".
QString value_text(double value, const ComparisonOptions& options);

// 「创业」、「加盟+连锁」的趋势对比, or 趋势对比 alone without series.
QString comparison_title(const std::vector<SeriesSpec>& series);

// What the values are, for the axis and the table: 昨日查询数量, 明确需求数量占比 (%), …, indexed "(指数)".
QString measure_name(const ComparisonOptions& options);

} // namespace trends
