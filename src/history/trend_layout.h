#pragma once

#include "store/trend_point.h"
#include "trends/trend_axes.h"

#include <QFontMetricsF>
#include <QPolygonF>
#include <QRectF>
#include <QStringList>

#include <optional>
#include <vector>

namespace history {

inline constexpr const char* total_series_name = "昨日百度查询数量";
inline constexpr const char* biz_series_name = "包含明确需求数量";
inline constexpr const char* opportunity_series_name = "蕴含商机";

struct AxisTick {
    qreal at = 0; // x of a date, y of a count, in pixels
    QString label;
};

// Where everything of the trend chart goes, in pixels. Day i of the range is centred at
// x_of(day); counts go from 0 at the plot's bottom to the top tick at its top.
struct TrendLayout {
    QRectF title;
    QRectF plot;
    QRectF legend;
    QDate first_day;
    qreal day_width = 0;
    std::vector<AxisTick> day_ticks;
    std::vector<AxisTick> count_ticks;
    // One line per run of consecutive days; a run of one day is a single point. Where several days share a pixel
    // column, the column keeps their lowest and highest count, in the order of their days: at most two vertices
    // per column, both at its centre, so that a peak of one day is not lost.
    std::vector<QPolygonF> total_lines;
    std::vector<QPolygonF> biz_lines;
    // The opportunity days on the 昨日百度查询数量 line, one per pixel column (the highest).
    std::vector<QPointF> marks;
    // Days are far enough apart for a point on each to be told apart.
    bool points_visible = false;

    qreal x_of(QDate day) const { return plot.left() + (qreal(first_day.daysTo(day)) + 0.5) * day_width; }
};

// `days` by day, each day at most once. `area` is the whole chart; `metrics` those of the labels.
TrendLayout lay_out_trend(const std::vector<TrendPoint>& days, const QRectF& area, const QFontMetricsF& metrics);

// The index of the day with figures nearest to `x`, within half a day or 3 pixels; none over a gap.
std::optional<std::size_t> day_at(const std::vector<TrendPoint>& days, const TrendLayout& layout, qreal x);

// The figures of a day as the chart shows them under the mouse, one per line.
QStringList day_figures(const TrendPoint& day);

} // namespace history
