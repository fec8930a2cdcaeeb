/*
 * Checks the geometry computed for a chart of daily counts: date ticks, count ticks, lines broken
 * at missing days, opportunity marks and the lookup from a mouse position back to a day. The
 * fixture sends invented days through lay_out with one set of font metrics, and the tests compare
 * the result with rules such as spacing and order, or with positions worked out again from the
 * layout's own plot rectangle. The count axis and its labels are also tested directly, without a
 * layout. label_step ties the two together by recovering the axis step from the labels shown.
 */
#include "history/trend_layout.h"

#include <QFont>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using history::AxisTick;
using history::TrendLayout;
using history::TrendPoint;

QStringList labels(const std::vector<AxisTick>& ticks) {
    QStringList labels;
    for (const AxisTick& tick : ticks)
        labels << tick.label;
    return labels;
}

// `count` days from `first`, with counts that rise and fall, an opportunity every third day.
std::vector<TrendPoint> days_from(QDate first, int count) {
    std::vector<TrendPoint> days;
    // Totals stay within 1000 to 1499 and the second count within 200 to 499, so neither ever
    // reaches a peak that a test sets higher. For i = 14 the total is 1000 + 518 % 500 = 1018.
    for (int i = 0; i < count; ++i)
        days.push_back({first.addDays(i), 1000 + (i * 37) % 500, 200 + (i * 13) % 300, i % 3 == 0});
    return days;
}

// Works on its own copy, so the caller's days stay whole. Order is kept, and a date that is not
// among the days changes nothing.
std::vector<TrendPoint> without(std::vector<TrendPoint> days, std::initializer_list<QDate> gaps) {
    for (const QDate gap : gaps)
        days.erase(std::remove_if(days.begin(), days.end(), [&](const TrendPoint& day) { return day.day == gap; }),
                   days.end());
    return days;
}

class TrendLayoutTest : public testing::Test {
protected:
    TrendLayout lay_out(const std::vector<TrendPoint>& days, int width = 640, int height = 320) const {
        return history::lay_out_trend(days, QRectF(0, 0, width, height), metrics);
    }

    // The same metrics go into the layout and into the spacing checks, so the widths measured in a
    // test are those the layout had to make room for.
    const QFontMetricsF metrics{QFont()};
};

QDate november(int day) {
    return QDate(2026, 11, day);
}

// The general rules run for each case; the exact labels are compared only where the list is not
// empty, since for the other ranges the choice of labels is left to the layout.
struct DateAxisCase {
    const char* name;
    std::vector<TrendPoint> days;
    int width;
    QStringList labels; // empty: only the general rules are checked
};

// Every date axis: labels in order, apart by at least a little, inside the chart, on the days they name.
TEST_F(TrendLayoutTest, DateLabelsAreSpacedByDaysWeeksMonthsOrYearsAndNeverOverlap) {
    // 1 November 2026 is a Sunday, so its 30 days hold five Mondays from the 2nd on, and a width
    // of 300 leaves room for every other one. The 1,000 days from 2024-03-15 end on 2026-12-09, so
    // the only New Year's Days among them are those of 2025 and 2026.
    const std::vector<DateAxisCase> cases{
        {"2 days", days_from(november(1), 2), 640, {"2026-11-01", "11-02"}},
        {"2 days across a new year", days_from(QDate(2026, 12, 31), 2), 640, {"2026-12-31", "2027-01-01"}},
        {"30 days: Mondays", days_from(november(1), 30), 640, {"2026-11-02", "11-09", "11-16", "11-23", "11-30"}},
        {"30 days, narrow", days_from(november(1), 30), 300, {"2026-11-02", "11-16", "11-30"}},
        {"365 days", days_from(QDate(2026, 1, 1), 365), 640, {}},
        {"365 days, wide", days_from(QDate(2026, 1, 1), 365), 1600, {}},
        {"1,000 days", days_from(QDate(2024, 3, 15), 1000), 640, {}},
        {"1,000 days, narrow", days_from(QDate(2024, 3, 15), 1000), 300, {"2025", "2026"}},
    };
    for (const DateAxisCase& test : cases) {
        SCOPED_TRACE(test.name);
        const TrendLayout layout = lay_out(test.days, test.width);
        ASSERT_FALSE(layout.day_ticks.empty());
        if (!test.labels.isEmpty()) {
            EXPECT_EQ(labels(layout.day_ticks), test.labels);
        }
        // The leftmost x at which the next label may begin. It starts at the chart's left edge and
        // moves past each label by one font height, the least gap accepted.
        qreal free_from = 0;
        for (const AxisTick& tick : layout.day_ticks) {
            const qreal half = metrics.horizontalAdvance(tick.label) / 2;
            EXPECT_GE(tick.at - half, free_from) << tick.label.toStdString();
            free_from = tick.at + half + metrics.height();
            // Turns the tick's position back into a date without asking the layout for it: a tick
            // 1.5 day widths from the plot's left edge floors to 1, the second day. A tick placed
            // anywhere inside its day's column passes.
            const QDate day =
                layout.first_day.addDays(qint64(std::floor((tick.at - layout.plot.left()) / layout.day_width)));
            // The first form covers both 11-09 and 2026-11-02, since only the end is compared. A
            // bare month must stand on the first of that month, and a bare year on 1 January.
            EXPECT_TRUE(tick.label.endsWith(day.toString(QStringLiteral("MM-dd"))) ||
                        (tick.label == day.toString(QStringLiteral("yyyy-MM")) && day.day() == 1) ||
                        (tick.label == day.toString(QStringLiteral("yyyy")) && day.dayOfYear() == 1))
                << tick.label.toStdString() << " at " << day.toString(Qt::ISODate).toStdString();
        }
        // The loop added a gap after the last label too; taking it off leaves that label's right
        // edge, which must lie within the chart.
        EXPECT_LE(free_from - metrics.height(), test.width);
    }
}

TEST_F(TrendLayoutTest, LongRangesAreLabelledByMonthsOrYears) {
    const TrendLayout year = lay_out(days_from(QDate(2026, 1, 1), 365));
    // How many months fit at this width depends on the font, so only a lower bound is asked for.
    // At 1600 wide, below, each of the twelve months must have its label.
    ASSERT_GE(year.day_ticks.size(), 3u);
    EXPECT_EQ(year.day_ticks.front().label, QStringLiteral("2026-01"));
    const TrendLayout wide = lay_out(days_from(QDate(2026, 1, 1), 365), 1600);
    EXPECT_EQ(wide.day_ticks.size(), 12u) << labels(wide.day_ticks).join(' ').toStdString();
    const TrendLayout thousand = lay_out(days_from(QDate(2024, 3, 15), 1000));
    ASSERT_GE(thousand.day_ticks.size(), 3u);
    // The range begins in mid-March 2024, so a year label could be 2025 at the earliest. A first
    // label starting with "2024-" therefore shows that the axis has not yet gone over to years.
    EXPECT_TRUE(thousand.day_ticks.front().label.startsWith(QStringLiteral("2024-")));
}

struct CountAxisCase {
    qint64 highest;
    int most_intervals;
    qint64 step;
    qint64 top;
};

// The finest step of 1, 2 or 5 times a power of ten that reaches the highest count in the intervals there is room for.
TEST(CountAxisTest, TheFinestNiceStepThatFits) {
    // For 1234 in 5 intervals a step of 200 would reach only 1000, so 500 is taken and three
    // intervals end at 1500; with room for 7, 200 reaches 1400. 12001 in 6 is one more than 6 *
    // 2000 reaches, hence 5000. Counts of 0 and 3 still get an axis up to 10, and room for 0
    // intervals is treated as room for one.
    const std::vector<CountAxisCase> cases{
        {0, 5, 2, 10},           {3, 5, 2, 10},           {10, 10, 1, 10},
        {11, 10, 2, 12},         {1234, 5, 500, 1500},    {1234, 7, 200, 1400},
        {12000, 6, 2000, 12000}, {12001, 6, 5000, 15000}, {2'000'000'000, 4, 500'000'000, 2'000'000'000},
        {5, 0, 10, 10},
    };
    for (const CountAxisCase& test : cases) {
        const trends::CountAxis axis = trends::count_axis(test.highest, test.most_intervals);
        EXPECT_EQ(axis.step, test.step) << test.highest << " in " << test.most_intervals;
        EXPECT_EQ(axis.top, test.top) << test.highest << " in " << test.most_intervals;
    }
}

// The step of evenly labelled counts from 0, or 0 when the labels are not so.
qint64 label_step(const QStringList& labels) {
    // Rebuilds the whole label list for each step in rising order and takes the first that
    // matches: 0, 500, 1000, 1500 is found at power 100, times 5. A lone "0" or an empty list
    // matches the first step tried and gives 1.
    for (qint64 power = 1; power <= 1'000'000'000; power *= 10)
        for (const qint64 step : {power, 2 * power, 5 * power}) {
            QStringList expected;
            for (qint64 i = 0; i < labels.size(); ++i)
                expected << trends::count_label(i * step);
            if (expected == labels)
                return step;
        }
    return 0;
}

// On the chart: evenly from 0 at the bottom to a top tick at or above the highest count, readable apart.
TEST_F(TrendLayoutTest, CountTicksStartAtZeroAndReachTheHighestCount) {
    for (const int highest : {0, 3, 1234, 12000, 2'500'000, 2'000'000'000}) {
        const TrendLayout layout =
            lay_out({{november(1), highest / 3, highest / 10, false}, {november(2), highest, 0, false}});
        const QStringList shown = labels(layout.count_ticks);
        const qint64 step = label_step(shown);
        ASSERT_NE(step, 0) << shown.join(' ').toStdString();
        // The top tick must reach the highest count, and the tick below it must not, so no
        // interval is wasted. For 1234 with a step of 500, 1500 reaches it and 1000 does not. The
        // 10 stands in for smaller counts, whose axis still goes up to 10.
        EXPECT_GE(step * (shown.size() - 1), highest);
        EXPECT_LT(step * (shown.size() - 2), std::max(highest, 10));
        EXPECT_DOUBLE_EQ(layout.count_ticks.front().at, layout.plot.bottom());
        EXPECT_DOUBLE_EQ(layout.count_ticks.back().at, layout.plot.top());
        const qreal spacing = (layout.plot.bottom() - layout.plot.top()) / (shown.size() - 1);
        EXPECT_GE(spacing, 1.5 * metrics.height()) << shown.join(' ').toStdString();
    }
}

TEST(CountLabelTest, TenThousandsAndHundredMillionsAreWrittenInWanAndYi) {
    // Numbers below 10,000 are written out; 万 is 10,000 and 亿 is 100,000,000. Decimals appear only
    // as far as needed, up to two here: 15000 is 1.5万, 10500 is 1.05万, and the largest 32-bit
    // count shortens to 21.47亿.
    const std::vector<std::pair<qint64, const char*>> cases{
        {0, "0"},         {9999, "9999"},       {10000, "1万"},     {15000, "1.5万"},     {10500, "1.05万"},
        {120000, "12万"}, {99990000, "9999万"}, {100000000, "1亿"}, {250000000, "2.5亿"}, {2147483647, "21.47亿"},
    };
    for (const auto& [count, label] : cases)
        EXPECT_EQ(trends::count_label(count), QString::fromUtf8(label)) << count;
}

// Each run of consecutive days is a line of its own; the marks sit on the 昨日百度查询数量 line.
TEST_F(TrendLayoutTest, DaysWithoutFiguresBreakTheLinesAndOpportunitiesAreMarked) {
    // The 3rd, 6th and 7th are absent, which leaves three runs: the 1st and 2nd, the 4th and 5th,
    // and the 8th alone, a line of a single vertex.
    const std::vector<TrendPoint> days{{november(1), 120, 12, true},
                                       {november(2), 90, 95, false},
                                       {november(4), 130, 13, true},
                                       {november(5), 5, 6, false},
                                       {november(8), 1234, 50, true}};
    const TrendLayout layout = lay_out(days);
    ASSERT_EQ(layout.total_lines.size(), 3u);
    ASSERT_EQ(layout.biz_lines.size(), 3u);
    // The count at the plot's top edge, read from the labels as step times intervals. The y below
    // then scales counts against it: with a top of 1500, 120 lies 8% of the plot's height above
    // the bottom.
    const qreal top = qreal(label_step(labels(layout.count_ticks)) * qint64(layout.count_ticks.size() - 1));
    const auto y = [&](int count) { return layout.plot.bottom() - layout.plot.height() * count / top; };
    EXPECT_EQ(layout.total_lines[0],
              QPolygonF(QList<QPointF>{{layout.x_of(november(1)), y(120)}, {layout.x_of(november(2)), y(90)}}));
    EXPECT_EQ(layout.total_lines[1],
              QPolygonF(QList<QPointF>{{layout.x_of(november(4)), y(130)}, {layout.x_of(november(5)), y(5)}}));
    EXPECT_EQ(layout.total_lines[2], QPolygonF(QList<QPointF>{{layout.x_of(november(8)), y(1234)}}));
    EXPECT_EQ(layout.biz_lines[1],
              QPolygonF(QList<QPointF>{{layout.x_of(november(4)), y(13)}, {layout.x_of(november(5)), y(6)}}));
    EXPECT_EQ(layout.marks, std::vector<QPointF>({{layout.x_of(november(1)), y(120)},
                                                  {layout.x_of(november(4)), y(130)},
                                                  {layout.x_of(november(8)), y(1234)}}));
    // Each calendar day owns a column of equal width and its point sits in the middle, so half a
    // column stays free at both ends. Missing days keep their columns, or the gap would not show.
    EXPECT_NEAR(layout.x_of(november(1)) - layout.plot.left(), layout.day_width / 2, 1e-9);
    EXPECT_NEAR(layout.plot.right() - layout.x_of(november(8)), layout.day_width / 2, 1e-9);
    EXPECT_TRUE(layout.points_visible);
}

// No days is a normal input: lines, marks and date ticks are empty, but the plot keeps a positive
// size and its count axis still starts at 0.
TEST_F(TrendLayoutTest, NoDaysGiveAnEmptyPlotWithACountAxis) {
    const TrendLayout layout = lay_out({});
    EXPECT_TRUE(layout.total_lines.empty());
    EXPECT_TRUE(layout.marks.empty());
    EXPECT_TRUE(layout.day_ticks.empty());
    EXPECT_EQ(labels(layout.count_ticks).front(), QStringLiteral("0"));
    EXPECT_GT(layout.plot.width(), 0);
    EXPECT_GT(layout.plot.height(), 0);
}

// A pixel column keeps the lowest and the highest count of its days, so a peak of one day still shows.
TEST_F(TrendLayoutTest, LongRangesKeepAtMostTwoVerticesAndOneMarkPerPixelColumn) {
    std::vector<TrendPoint> days =
        without(days_from(QDate(2024, 3, 15), 1000), {QDate(2025, 1, 10), QDate(2025, 1, 11)});
    // The two missing days come earlier in the list, so index 500 is 502 days after the first
    // date. 10000 towers over the other totals, none above 1499.
    days[500].total = 10000; // the peak
    const TrendLayout layout = lay_out(days);
    // Precondition for the rest of the test: only when a day is narrower than a pixel do several
    // days share a column and have to be thinned.
    ASSERT_LT(layout.day_width, 1);
    EXPECT_FALSE(layout.points_visible);
    ASSERT_EQ(layout.total_lines.size(), 2u);
    for (const auto* lines : {&layout.total_lines, &layout.biz_lines}) {
        std::set<int> columns;
        for (const QPolygonF& line : *lines) {
            // Counted afresh for each line, because the end of one run and the start of the next
            // may fall in the same column and each may keep two vertices there.
            std::map<int, int> per_column;
            for (const QPointF& vertex : line) {
                EXPECT_TRUE(layout.plot.contains(vertex));
                ++per_column[int(std::floor(vertex.x()))];
            }
            for (const auto& [column, vertices] : per_column) {
                EXPECT_LE(vertices, 2) << column;
                columns.insert(column);
            }
        }
        // Thinning must not leave holes: nearly every column of the plot has a vertex, with two
        // spared for the edges and the gap.
        EXPECT_GE(columns.size(), std::size_t(layout.plot.width()) - 2);
    }
    // y grows downwards, so the highest point is the smallest y and the search starts from the
    // bottom.
    qreal highest = layout.plot.bottom();
    for (const QPolygonF& line : layout.total_lines)
        for (const QPointF& vertex : line)
            highest = std::min(highest, vertex.y());
    EXPECT_DOUBLE_EQ(highest, layout.plot.top()); // 10000 is the top tick
    std::map<int, int> marks_per_column;
    for (const QPointF& mark : layout.marks)
        EXPECT_EQ(++marks_per_column[int(std::floor(mark.x()))], 1);
    // Every third day is an opportunity, which makes 334 marks here, as neither missing day was
    // one. That is enough for half the columns of a plot at most 640 wide.
    EXPECT_GE(marks_per_column.size(), std::size_t(layout.plot.width()) / 2);
}

TEST_F(TrendLayoutTest, TheMouseFindsTheNearestDayWithFiguresButNotAGap) {
    const std::vector<TrendPoint> days{
        {november(1), 120, 12, true}, {november(2), 90, 95, false}, {november(4), 130, 13, true}};
    const TrendLayout layout = lay_out(days);
    // A day's column reaches half a day width to either side of its point, so a quarter off still
    // belongs to that day.
    const qreal quarter = layout.day_width / 4;
    EXPECT_EQ(history::day_at(days, layout, layout.x_of(november(1))), 0u);
    EXPECT_EQ(history::day_at(days, layout, layout.x_of(november(2)) + quarter), 1u);
    // The result is an index into the days given, not a distance in calendar days: the 4th is
    // entry 2 because the 3rd has no entry. Over the 3rd itself nothing is returned, rather than a
    // neighbour.
    EXPECT_EQ(history::day_at(days, layout, layout.x_of(november(4)) - quarter), 2u);
    EXPECT_EQ(history::day_at(days, layout, layout.x_of(november(3))), std::nullopt);
    EXPECT_EQ(history::day_at(days, layout, layout.plot.left() - 20), std::nullopt);
    EXPECT_EQ(history::day_at(days, layout, layout.plot.right() + 20), std::nullopt);
    EXPECT_EQ(history::day_at({}, lay_out({}), 100), std::nullopt);

    EXPECT_EQ(history::day_figures(days[0]),
              QStringList({"2026-11-01", "昨日百度查询数量：120", "包含明确需求数量：12", "蕴含商机"}));
    EXPECT_EQ(history::day_figures(days[1]).back(), QStringLiteral("没有商机"));
}

} // namespace
