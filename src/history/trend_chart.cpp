#include "history/trend_chart.h"

#include "history/trend_points.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace history {

namespace {

constexpr qint64 day_ms = 24LL * 60 * 60 * 1000;

// Beyond this many days the points would crowd into a thick line; the line alone shows the trend.
constexpr qint64 most_days_with_points = 62;

// Days as x: the first day's local noon, then whole days on. One conversion from local time for the chart
// (each asks the system's time zone again); at a change of summer time a point is off by an hour, never by a day.
class DayScale {
public:
    explicit DayScale(QDate first) : first_(first), first_noon_(QDateTime(first, QTime(12, 0)).toMSecsSinceEpoch()) {}
    qreal x(QDate day) const { return qreal(first_noon_ + first_.daysTo(day) * day_ms); }

private:
    QDate first_;
    qint64 first_noon_;
};

// The opportunity mark, painted by the series itself.
QImage opportunity_mark(QColor colour) {
    constexpr int size = 9;
    QImage mark(size, size, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return mark;
}

// The points go in before the series joins the chart: in a chart, every point added redraws the whole series.
QLineSeries* line(QChart* chart, const char* name, QColor colour, const QList<QPointF>& points, bool first_of_its_kind,
                  bool with_points) {
    auto* series = new QLineSeries(chart);
    series->setName(QString::fromUtf8(name));
    series->setColor(colour);
    series->setPointsVisible(with_points);
    series->append(points);
    chart->addSeries(series);
    // One legend entry per count, not one per run.
    if (!first_of_its_kind)
        chart->legend()->markers(series).value(0)->setVisible(false);
    return series;
}

} // namespace

QChart* trend_chart(const std::vector<SearchRecord>& records) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    const std::vector<std::vector<TrendPoint>> runs = trend_runs(records);

    const QColor red(0xd0, 0x20, 0x20);
    // Marks without a line between them: a scatter series would make a graphics item per mark.
    auto* opportunities = new QLineSeries(chart);
    opportunities->setName(QString::fromUtf8(opportunity_series_name));
    QPen no_line(red); // the legend takes the pen's colour
    no_line.setStyle(Qt::NoPen);
    opportunities->setPen(no_line);
    opportunities->setMarkerSize(9);
    opportunities->setLightMarker(opportunity_mark(red));
    QList<QAbstractSeries*> all_series;
    int highest = 0;
    const DayScale days_x(runs.empty() ? QDate() : runs.front().front().day);
    const bool crowded =
        !runs.empty() && runs.front().front().day.daysTo(runs.back().back().day) >= most_days_with_points;
    QList<QPointF> marks;
    for (const std::vector<TrendPoint>& run : runs) {
        QList<QPointF> totals, bizs;
        for (const TrendPoint& point : run) {
            const qreal x = days_x.x(point.day);
            totals.append({x, qreal(point.total)});
            bizs.append({x, qreal(point.biz)});
            if (point.opportunity)
                marks.append({x, qreal(point.total)});
            highest = std::max({highest, point.total, point.biz});
        }
        const bool first = &run == &runs.front();
        // A run of one day is a single point.
        const bool with_points = !crowded || run.size() == 1;
        all_series << line(chart, total_series_name, QColor(0x20, 0x60, 0xc0), totals, first, with_points)
                   << line(chart, biz_series_name, QColor(0x30, 0xa0, 0x40), bizs, first, with_points);
    }
    opportunities->append(marks);
    chart->addSeries(opportunities);
    all_series << opportunities;
    if (opportunities->count() == 0)
        chart->legend()->markers(opportunities).value(0)->setVisible(false);

    auto* days = new QDateTimeAxis(chart);
    days->setFormat(QStringLiteral("MM-dd"));
    auto* counts = new QValueAxis(chart);
    counts->setLabelFormat(QStringLiteral("%d"));
    counts->setRange(0, std::max(10, highest + highest / 10));
    counts->applyNiceNumbers();
    if (!runs.empty()) {
        const QDate first = runs.front().front().day;
        const QDate last = runs.back().back().day;
        days->setRange(QDateTime::fromMSecsSinceEpoch(qint64(days_x.x(first)) - day_ms / 2),
                       QDateTime::fromMSecsSinceEpoch(qint64(days_x.x(last)) + day_ms / 2));
        days->setTickCount(int(std::min<qint64>(first.daysTo(last) + 1, 8)) + 1);
    }
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    for (QAbstractSeries* series : all_series) {
        series->attachAxis(days);
        series->attachAxis(counts);
    }
    return chart;
}

} // namespace history
