#include "history/trend_chart.h"

#include "history/trend_points.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace history {

namespace {

constexpr qint64 day_ms = 24LL * 60 * 60 * 1000;

qreal day_x(QDate day) {
    return qreal(day.startOfDay().toMSecsSinceEpoch());
}

QLineSeries* line(QChart* chart, const char* name, QColor colour, bool first_of_its_kind) {
    auto* series = new QLineSeries(chart);
    series->setName(QString::fromUtf8(name));
    series->setColor(colour);
    series->setPointsVisible(true); // a run of one day is a single point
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

    auto* opportunities = new QScatterSeries(chart);
    opportunities->setName(QString::fromUtf8(opportunity_series_name));
    opportunities->setColor(QColor(0xd0, 0x20, 0x20));
    opportunities->setMarkerSize(9);
    QList<QAbstractSeries*> all_series;
    int highest = 0;
    for (const std::vector<TrendPoint>& run : runs) {
        const bool first = &run == &runs.front();
        QLineSeries* total = line(chart, total_series_name, QColor(0x20, 0x60, 0xc0), first);
        QLineSeries* biz = line(chart, biz_series_name, QColor(0x30, 0xa0, 0x40), first);
        for (const TrendPoint& point : run) {
            total->append(day_x(point.day), point.total);
            biz->append(day_x(point.day), point.biz);
            if (point.opportunity)
                opportunities->append(day_x(point.day), point.total);
            highest = std::max({highest, point.total, point.biz});
        }
        all_series << total << biz;
    }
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
        days->setRange(QDateTime::fromMSecsSinceEpoch(qint64(day_x(first)) - day_ms / 2),
                       QDateTime::fromMSecsSinceEpoch(qint64(day_x(last)) + day_ms / 2));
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
