/*
 * Chooses round tick steps and short labels for a chart's count and date axes. Both searches go
 * from the finest step to the coarsest and take the first that fits: counts by the number of
 * intervals allowed, dates by the measured width of their labels. Nothing is kept between calls,
 * so the same range, size and font give the same ticks.
 */
#include "history/trend_axes.h"

#include <algorithm>
#include <array>

namespace history {

// Tries steps 1, 2, 5, 10, 20, 50 and so on, rounding the intervals up so that the top tick is
// never below `highest`. For 37 with at most 5 intervals, steps 1, 2 and 5 need 37, 19 and 8; step
// 10 needs 4, which gives a top of 40.
CountAxis count_axis(qint64 highest, int most_intervals) {
    // The axis reaches at least 10 even when all counts are 0. At least one interval must be
    // allowed, or no step would ever fit and the loop would not end.
    highest = std::max<qint64>(highest, 10);
    most_intervals = std::max(most_intervals, 1);
    for (qint64 power = 1;; power *= 10)
        for (const qint64 factor : {1, 2, 5}) {
            const qint64 step = factor * power;
            const qint64 intervals = (highest + step - 1) / step;
            if (intervals <= most_intervals)
                return {step, intervals * step};
        }
}

namespace {

// The two decimals are there so that only zeros after the point are cut: 12000 in units of 10000
// gives 1.20, then 1.2, and 100000 gives 10.00, then 10. Rounding can reach the next unit's size:
// 99999999 is shown as 10000万.
QString in_unit(qint64 count, qint64 unit, const QString& name) {
    QString digits = QString::number(double(count) / double(unit), 'f', 2);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    if (digits.endsWith(QLatin1Char('.')))
        digits.chop(1);
    return digits + name;
}

enum class Unit { day, month, year };

struct DateStep {
    Unit unit;
    int count;
};

// Finest first. Weeks begin on Mondays, months on the 1st, years on the 1st of January.
constexpr std::array<DateStep, 14> date_steps{{{Unit::day, 1},
                                               {Unit::day, 2},
                                               {Unit::day, 7},
                                               {Unit::day, 14},
                                               {Unit::month, 1},
                                               {Unit::month, 2},
                                               {Unit::month, 3},
                                               {Unit::month, 6},
                                               {Unit::year, 1},
                                               {Unit::year, 2},
                                               {Unit::year, 5},
                                               {Unit::year, 10},
                                               {Unit::year, 20},
                                               {Unit::year, 50}}};

// The first tick day on or after `first`.
QDate first_tick(QDate first, DateStep step) {
    switch (step.unit) {
    case Unit::day:
        // dayOfWeek() is 1 for Monday, so a Monday stays and a Wednesday moves on by 5 days. Steps
        // of 14 days count from the first Monday in the range.
        return step.count < 7 ? first : first.addDays((8 - first.dayOfWeek()) % 7);
    case Unit::month: {
        QDate month(first.year(), first.month(), 1);
        if (month < first)
            month = month.addMonths(1);
        // Aligns to the calendar, not to the range: for steps of 3 months, 15 February goes to 1
        // March and on to 1 April.
        while ((month.month() - 1) % step.count != 0)
            month = month.addMonths(1);
        return month;
    }
    case Unit::year:
    default: {
        int year = first == QDate(first.year(), 1, 1) ? first.year() : first.year() + 1;
        // Multiples of the step, so from June 2021 with a step of 5 the first tick is 2025.
        while (year % step.count != 0)
            ++year;
        return QDate(year, 1, 1);
    }
    }
}

// Keeps the alignment that first_tick() made: the month steps in the table divide 12, so they meet
// 1 January again each year.
QDate next_tick(QDate tick, DateStep step) {
    switch (step.unit) {
    case Unit::day:
        return tick.addDays(step.count);
    case Unit::month:
        return tick.addMonths(step.count);
    case Unit::year:
    default:
        return tick.addYears(step.count);
    }
}

// Days and weeks as MM-dd, with the year on the first label of each year.
QString date_label(QDate day, Unit unit, bool year_known) {
    switch (unit) {
    case Unit::day:
        return day.toString(year_known ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
    case Unit::month:
        return day.toString(QStringLiteral("yyyy-MM"));
    case Unit::year:
    default:
        return day.toString(QStringLiteral("yyyy"));
    }
}

std::vector<DateTick> ticks_at(QDate first, QDate last, DateStep step) {
    std::vector<DateTick> ticks;
    for (QDate day = first_tick(first, step); day.isValid() && day <= last; day = next_tick(day, step)) {
        // The year is shown again as soon as it differs from that of the tick before.
        const bool year_known = !ticks.empty() && ticks.back().day.year() == day.year();
        ticks.push_back({day, date_label(day, step.unit, year_known)});
    }
    return ticks;
}

} // namespace

QString count_label(qint64 count) {
    constexpr qint64 wan = 10'000;
    constexpr qint64 yi = 100'000'000;
    if (count >= yi)
        return in_unit(count, yi, QStringLiteral("亿"));
    if (count >= wan)
        return in_unit(count, wan, QStringLiteral("万"));
    return QString::number(count);
}

// `first_x` is the centre of the first day, and labels are centred on their days. A step fits if
// every label lies between `left` and `right` and keeps a gap of one and a half line heights from
// the one before; the result is empty if no step does.
std::vector<DateTick> date_ticks(QDate first, QDate last, qreal first_x, qreal day_width, qreal left, qreal right,
                                 const QFontMetricsF& metrics) {
    const qreal least_gap = 1.5 * metrics.height();
    for (const DateStep step : date_steps) {
        const std::vector<DateTick> ticks = ticks_at(first, last, step);
        // A coarse step may have no tick day in a short range, such as no Monday from Tuesday to
        // Thursday; it must not pass as fitting.
        if (ticks.empty())
            continue;
        qreal free_from = left;
        bool fits = true;
        for (const DateTick& tick : ticks) {
            const qreal centre = first_x + qreal(first.daysTo(tick.day)) * day_width;
            const qreal half = metrics.horizontalAdvance(tick.label) / 2;
            fits = fits && centre - half >= free_from && centre + half <= right;
            free_from = centre + half + least_gap;
        }
        if (fits)
            return ticks;
    }
    return {};
}

} // namespace history
