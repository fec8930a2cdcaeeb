#pragma once

#include "trends/comparison.h"
#include "trends/trend_axes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

namespace trends {

struct PlacedText {
    QRectF box;
    QString text;
};

// A tick of an axis: x of a day or y of a value, in pixels.
struct AxisMark {
    qreal at = 0;
    QString label;
};

// A run of days with values, one point per day.
using LinePiece = std::vector<QPointF>;

// A series as drawn: one piece per run of days with values (a run of one day is a single point); none when hidden.
struct SeriesLine {
    QString name;
    QString colour;
    bool hidden = false;
    std::vector<LinePiece> pieces;
};

// A legend entry; a click anywhere in `box` hides or shows its series.
struct LegendEntry {
    QRectF box;
    QRectF swatch;
    PlacedText label;
    QString colour;
    bool hidden = false;
};

// The whole comparison as it is drawn, in pixels, for the widget's painter and the SVG alike. Day i of the
// comparison is centred at x_of(i); the values axis is linear from 0, or logarithmic between powers of ten.
struct ComparisonPicture {
    QSizeF size;
    PlacedText title;
    PlacedText measure; // what the values are, above their axis
    QRectF plot;
    std::vector<AxisMark> day_ticks;
    std::vector<AxisMark> value_ticks;
    std::vector<SeriesLine> lines;   // one per series, in order
    std::vector<LegendEntry> legend; // one per series, in order
    PlacedText note;                 // says why nothing is drawn; empty text otherwise
    qreal day_width = 0;
    int day_count = 0;
    // Lines are 2 pixels wide, 1 where the days are closer than 3 pixels: ten lines of a thousand days each stay
    // apart, and a line of one pixel takes the painter's fast path (a hundred times faster than two).
    qreal line_width = 2;

    qreal x_of(int day) const { return plot.left() + (qreal(day) + 0.5) * day_width; }
};

// `hidden[i]` hides series i (missing entries show). The values axis reaches the largest value shown, so hiding a
// large series lets the small ones fill the plot. On a logarithmic axis a value of 0, which it cannot place, sits
// on the plot's bottom edge, below every value above 0.
ComparisonPicture comparison_picture(const Comparison& comparison, const QString& title, const QSizeF& size,
                                     const std::vector<bool>& hidden, const LabelMetrics& metrics);

// Label sizes for a 13-pixel sans-serif face when no font can be asked (the command line, the SVG): a Chinese
// character a full em wide, anything else about six tenths.
LabelMetrics estimated_metrics();

// The day under `x` in the plot, gaps included; none outside the plot.
std::optional<int> day_under(const ComparisonPicture& picture, qreal x);

// The day and each series' value on it as the mouse shows them, one per line; 无记录 on a gap.
QStringList day_values(const Comparison& comparison, int day);

// The legend entry at `point`, if any.
std::optional<std::size_t> legend_entry_at(const ComparisonPicture& picture, const QPointF& point);

} // namespace trends
