#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace trends {

// How wide a label is and how tall its line, in pixels: a font's metrics in a widget, an estimate where there is
// no font (an SVG written by the command line, which has no display to ask).
struct LabelMetrics {
    std::function<qreal(const QString&)> width;
    qreal height = 0;
};

// A count axis from 0 to `top` in steps of 1, 2 or 5 times a power of ten.
struct CountAxis {
    qint64 step = 1;
    qint64 top = 1;
};

// The finest step whose axis reaches `highest` in at most `most_intervals` steps. A small or empty count still
// gets an axis up to 10, so that a few searches do not look like a great many.
CountAxis count_axis(qint64 highest, int most_intervals);

// Counts as the axis labels them: digits below 10,000, then in 万 and 亿 (15000 is 1.5万).
QString count_label(qint64 count);

struct DateTick {
    QDate day;
    QString label;
};

// The date ticks between `first` and `last` at the finest step of days, weeks, months or years whose labels keep
// a gap between them when a day is `day_width` pixels wide and the first day's centre is at `first_x`, and stay
// between `left` and `right`. Empty when not even one label fits.
std::vector<DateTick> date_ticks(QDate first, QDate last, qreal first_x, qreal day_width, qreal left, qreal right,
                                 const LabelMetrics& metrics);

} // namespace trends
