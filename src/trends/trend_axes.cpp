#include "trends/trend_axes.h"

#include <algorithm>
#include <array>

namespace trends {

CountAxis count_axis(qint64 highest, int most_intervals) {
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

// Where the labels of a date axis may go.
struct TickBand {
    qreal first_x;
    qreal day_width;
    qreal left;
    qreal right;
    qreal least_gap;
    const LabelMetrics& metrics;
};

// The first tick day on or after `first`.
QDate first_tick(QDate first, DateStep step) {
    switch (step.unit) {
    case Unit::day:
        return step.count < 7 ? first : first.addDays((8 - first.dayOfWeek()) % 7);
    case Unit::month: {
        QDate month(first.year(), first.month(), 1);
        if (month < first)
            month = month.addMonths(1);
        while ((month.month() - 1) % step.count != 0)
            month = month.addMonths(1);
        return month;
    }
    case Unit::year:
    default: {
        int year = first == QDate(first.year(), 1, 1) ? first.year() : first.year() + 1;
        while (year % step.count != 0)
            ++year;
        return QDate(year, 1, 1);
    }
    }
}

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

// The ticks of one step, or none when two labels would come closer than `least_gap` or one would leave the band.
// Stops at the first label that does not fit: a step far too fine for the range costs two labels, not a thousand.
std::vector<DateTick> fitting_ticks(QDate first, QDate last, DateStep step, const TickBand& band) {
    std::vector<DateTick> ticks;
    qreal free_from = band.left;
    for (QDate day = first_tick(first, step); day.isValid() && day <= last; day = next_tick(day, step)) {
        const bool year_known = !ticks.empty() && ticks.back().day.year() == day.year();
        DateTick tick{day, date_label(day, step.unit, year_known)};
        const qreal centre = band.first_x + qreal(first.daysTo(day)) * band.day_width;
        const qreal half = band.metrics.width(tick.label) / 2;
        if (centre - half < free_from || centre + half > band.right)
            return {};
        free_from = centre + half + band.least_gap;
        ticks.push_back(std::move(tick));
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

std::vector<DateTick> date_ticks(QDate first, QDate last, qreal first_x, qreal day_width, qreal left, qreal right,
                                 const LabelMetrics& metrics) {
    const TickBand band{first_x, day_width, left, right, 1.5 * metrics.height, metrics};
    for (const DateStep step : date_steps)
        if (std::vector<DateTick> ticks = fitting_ticks(first, last, step, band); !ticks.empty())
            return ticks;
    return {};
}

} // namespace trends
