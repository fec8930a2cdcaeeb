/*
 * Turns a keyword's days into the pixel positions the chart draws, and a mouse position back into
 * a day. The vertical division comes first, then the count ticks, whose widest label sets the
 * plot's left edge, and only then the day width on which all x positions rest. Lines and marks are
 * thinned to pixel columns, so a long range costs no more vertices than the plot's width calls
 * for. The days must come sorted, each at most once.
 */
#include "history/trend_layout.h"

#include <algorithm>
#include <cmath>

namespace history {

namespace {

using trends::count_axis;
using trends::count_label;
using trends::CountAxis;
using trends::DateTick;

constexpr qreal padding = 8;
// Closer than this, points on every day would merge into a thick line.
constexpr qreal least_width_for_points = 6;

// One line, taking its vertices in order of x and keeping at most two per pixel column.
class ColumnLine {
public:
    // Points wait in `column_` while they share a pixel column; the first point of another column
    // writes them out.
    void add(QPointF point) {
        const int column = int(std::floor(point.x()));
        if (!column_.empty() && column != column_index_)
            flush();
        column_index_ = column;
        column_.push_back(point);
    }

    // lay_out_lines() goes on with the same object after a gap, so the finished line must leave it
    // empty for the next run.
    QPolygonF finish() {
        flush();
        return std::move(line_);
    }

private:
    void flush() {
        if (column_.size() == 1)
            line_ << column_.front();
        else if (!column_.empty()) {
            const auto by_y = [](QPointF a, QPointF b) { return a.y() < b.y(); };
            // y grows downwards, so the smallest y is the highest count.
            const auto [highest, lowest] = std::minmax_element(column_.begin(), column_.end(), by_y);
            const qreal centre = column_index_ + 0.5;
            // Comparing the iterators, not the values, puts the earlier day first: y values 80,
            // 20, 60 in column 12 become (12.5, 80) and (12.5, 20).
            line_ << QPointF(centre, std::min(highest, lowest)->y());
            if (highest != lowest)
                line_ << QPointF(centre, std::max(highest, lowest)->y());
        }
        column_.clear();
    }

    QPolygonF line_;
    std::vector<QPointF> column_;
    int column_index_ = 0;
};

struct Frame {
    QRectF title;
    QRectF legend;
    qreal plot_top = 0;
    qreal plot_bottom = 0;
};

// Title at the top, legend at the bottom, and a line of text left free between plot and legend.
// With a line height of 10 and an area from 0 to 200, the plot runs from 27 to 162. In a very low
// area it still keeps one pixel of height.
Frame frame(const QRectF& area, const QFontMetricsF& metrics) {
    const qreal line = metrics.height();
    Frame frame;
    frame.title = QRectF(area.left(), area.top() + padding / 2, area.width(), 1.8 * line);
    frame.legend = QRectF(area.left(), area.bottom() - padding / 2 - 1.6 * line, area.width(), 1.6 * line);
    frame.plot_top = frame.title.bottom() + line / 2;
    frame.plot_bottom = std::max(frame.plot_top + 1, frame.legend.top() - line - padding);
    return frame;
}

// Gives 0 for no days; count_axis() raises that to its own least top.
int highest_count(const std::vector<TrendPoint>& days) {
    int highest = 0;
    for (const TrendPoint& day : days)
        highest = std::max({highest, day.total, day.biz});
    return highest;
}

// The count ticks, and the width their labels take.
std::vector<AxisTick> count_ticks(const CountAxis& axis, qreal top, qreal bottom, const QFontMetricsF& metrics,
                                  qreal& widest) {
    std::vector<AxisTick> ticks;
    widest = 0;
    // The top is a whole multiple of the step, so the last tick lies exactly on the plot's upper
    // edge.
    for (qint64 count = 0; count <= axis.top; count += axis.step) {
        const qreal y = bottom - (bottom - top) * qreal(count) / qreal(axis.top);
        ticks.push_back({y, count_label(count)});
        widest = std::max(widest, metrics.horizontalAdvance(ticks.back().label));
    }
    return ticks;
}

void lay_out_lines(const std::vector<TrendPoint>& days, qint64 top, TrendLayout& layout) {
    const QRectF& plot = layout.plot;
    // Negative counts are drawn at 0, so they can't fall below the plot.
    const auto y = [&](int count) { return plot.bottom() - plot.height() * qreal(std::max(count, 0)) / qreal(top); };
    ColumnLine totals, bizs;
    for (std::size_t i = 0; i < days.size(); ++i) {
        // A missing day ends both lines, so a gap is never bridged; the last run is closed after
        // the loop.
        if (i > 0 && days[i - 1].day.addDays(1) != days[i].day) {
            layout.total_lines.push_back(totals.finish());
            layout.biz_lines.push_back(bizs.finish());
        }
        const qreal x = layout.x_of(days[i].day);
        totals.add({x, y(days[i].total)});
        bizs.add({x, y(days[i].biz)});
        if (!days[i].opportunity)
            continue;
        const QPointF mark(x, y(days[i].total));
        // Of several marks in one column the highest y position wins, while x stays that of the
        // first.
        if (!layout.marks.empty() && std::floor(layout.marks.back().x()) == std::floor(x))
            layout.marks.back().setY(std::min(layout.marks.back().y(), mark.y()));
        else
            layout.marks.push_back(mark);
    }
    if (!days.empty()) {
        layout.total_lines.push_back(totals.finish());
        layout.biz_lines.push_back(bizs.finish());
    }
}

} // namespace

TrendLayout lay_out_trend(const std::vector<TrendPoint>& days, const QRectF& area, const QFontMetricsF& metrics) {
    const Frame parts = frame(area, metrics);
    TrendLayout layout;
    layout.title = parts.title;
    layout.legend = parts.legend;
    // Leaves at least 2.2 line heights between neighbouring count ticks, unless the plot is too
    // low for even one interval.
    const int most_intervals = int((parts.plot_bottom - parts.plot_top) / (2.2 * metrics.height()));
    const CountAxis axis = count_axis(highest_count(days), most_intervals);
    qreal widest = 0;
    layout.count_ticks = count_ticks(axis, parts.plot_top, parts.plot_bottom, metrics, widest);
    // Known only now, as the widest count label had to be measured first.
    const qreal left = area.left() + padding + widest + padding / 2;
    const qreal right = std::max(left + 1, area.right() - padding - 2 * metrics.height());
    layout.plot = QRectF(QPointF(left, parts.plot_top), QPointF(right, parts.plot_bottom));
    if (days.empty())
        return layout;
    const QDate first = days.front().day;
    const QDate last = days.back().day;
    layout.first_day = first;
    // Both end days are counted, so the divisor is at least 1. A plot of 400 pixels over 40 days
    // gives 10 a day, wide enough for points; over 100 days it gives 4, which is not.
    layout.day_width = layout.plot.width() / qreal(first.daysTo(last) + 1);
    layout.points_visible = layout.day_width >= least_width_for_points;
    const trends::LabelMetrics label_metrics{
        [&metrics](const QString& label) { return metrics.horizontalAdvance(label); }, metrics.height()};
    // x_of() needs `first_day` and `day_width` set above. Labels may reach beyond the plot, up to
    // the padding of the whole area.
    for (const DateTick& tick : trends::date_ticks(first, last, layout.x_of(first), layout.day_width,
                                                   area.left() + padding, area.right() - padding, label_metrics))
        layout.day_ticks.push_back({layout.x_of(tick.day), tick.label});
    lay_out_lines(days, axis.top, layout);
    return layout;
}

std::optional<std::size_t> day_at(const std::vector<TrendPoint>& days, const TrendLayout& layout, qreal x) {
    if (days.empty() || layout.day_width <= 0)
        return std::nullopt;
    // Undoes x_of(): each day owns a strip of one day width around its centre, and rounding down
    // finds the strip under `x`.
    const QDate under = layout.first_day.addDays(qint64(std::floor((x - layout.plot.left()) / layout.day_width)));
    const std::size_t next =
        std::size_t(std::lower_bound(days.begin(), days.end(), under,
                                     [](const TrendPoint& day, QDate wanted) { return day.day < wanted; }) -
                    days.begin());
    std::optional<std::size_t> nearest;
    qreal nearest_distance = std::max(layout.day_width / 2, qreal(3));
    // Only the day found and the one before it can be nearest. With days 20 pixels wide, the plot
    // starting at 0 and the third day missing, x = 45 is 15 and 25 pixels from its neighbours,
    // both beyond the limit of 10, so none is returned.
    for (std::size_t i = next == 0 ? 0 : next - 1; i <= next && i < days.size(); ++i) {
        const qreal distance = std::abs(layout.x_of(days[i].day) - x);
        // The limit shrinks to the best distance so far; at equal distances the later day wins.
        if (distance <= nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    return nearest;
}

QStringList day_figures(const TrendPoint& day) {
    return {day.day.toString(QStringLiteral("yyyy-MM-dd")),
            QString::fromUtf8(total_series_name) + QStringLiteral("：") + QString::number(day.total),
            QString::fromUtf8(biz_series_name) + QStringLiteral("：") + QString::number(day.biz),
            day.opportunity ? QStringLiteral("蕴含商机") : QStringLiteral("没有商机")};
}

} // namespace history
