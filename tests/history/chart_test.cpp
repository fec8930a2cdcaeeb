#include "history_fixture.h"

#include "history/trend_chart.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>

namespace {

struct Point {
    QDate day;
    int count;
    bool operator==(const Point&) const = default;
};

void PrintTo(const Point& point, std::ostream* out) {
    *out << point.day.toString(Qt::ISODate).toStdString() << "=" << point.count;
}

using Runs = std::vector<std::vector<Point>>;

// Each series of that name as the days and counts it draws, in the chart's order.
Runs series_points(QChart* chart, const char* name) {
    Runs runs;
    for (QAbstractSeries* series : chart->series())
        if (series->name() == QString::fromUtf8(name)) {
            auto* points = static_cast<QXYSeries*>(series);
            std::vector<Point>& run = runs.emplace_back();
            for (const QPointF& point : points->points())
                run.push_back({QDateTime::fromMSecsSinceEpoch(qint64(point.x())).date(), int(point.y())});
        }
    return runs;
}

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

const QString opportunity = QStringLiteral("蕴含商机");
const QString none = QStringLiteral("没有商机");

// Searches on the 2nd (twice), 3rd, 5th, 6th (twice, the later one without an opportunity) and 9th of November:
// the counts describe the 1st, 2nd, 4th, 5th and 8th. A search of another keyword on the 4th stays off the chart.
class ChartTest : public HistoryTest {
protected:
    ChartTest() {
        const QString keyword = QStringLiteral("创业");
        store_searches(history_path,
                       {{at(2, 9), found(keyword, QStringLiteral("100"), QStringLiteral("10"), opportunity)},
                        {at(2, 18), found(keyword, QStringLiteral("120"), QStringLiteral("12"), opportunity)},
                        {at(3, 8), found(keyword, QStringLiteral("90"), QStringLiteral("95"), none)},
                        {at(4, 8), found(QStringLiteral("网店"), QStringLiteral("7"), QStringLiteral("7"), none)},
                        {at(5, 8), found(keyword, QStringLiteral("130"), QStringLiteral("13"), opportunity)},
                        {at(6, 23), found(keyword, QStringLiteral("5"), QStringLiteral("6"), none)},
                        {at(6, 7), found(keyword, QStringLiteral("140"), QStringLiteral("14"), opportunity)},
                        {at(9, 12), found(keyword, QStringLiteral("1234"), QStringLiteral("50"), opportunity)}});
    }

    QChart* chart_of(const QString& keyword) {
        history->open_dialog(keyword);
        EXPECT_NE(dialog(), nullptr);
        return dialog() ? dialog()->findChild<QChartView*>(QStringLiteral("趋势图"))->chart() : nullptr;
    }
};

QDate november(int day) {
    return QDate(2026, 11, day);
}

TEST_F(ChartTest, TheLastSearchOfEachDayIsDrawnAndDaysWithoutOneAreGaps) {
    QChart* chart = chart_of(QStringLiteral("创业"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(
        series_points(chart, history::total_series_name),
        Runs({{{november(1), 120}, {november(2), 90}}, {{november(4), 130}, {november(5), 5}}, {{november(8), 1234}}}));
    EXPECT_EQ(
        series_points(chart, history::biz_series_name),
        Runs({{{november(1), 12}, {november(2), 95}}, {{november(4), 13}, {november(5), 6}}, {{november(8), 50}}}));
    EXPECT_EQ(series_points(chart, history::opportunity_series_name),
              Runs({{{november(1), 120}, {november(4), 130}, {november(8), 1234}}}));
}

TEST_F(ChartTest, AKeywordWithoutRecordsDrawsNoPoint) {
    QChart* chart = chart_of(QString());
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(series_points(chart, history::total_series_name).empty());
    EXPECT_EQ(series_points(chart, history::opportunity_series_name), Runs({{}}));
}

} // namespace
