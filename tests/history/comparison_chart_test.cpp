/*
 * Drives the comparison chart as a user would, with clicks, hovering and keys sent to a shown
 * window, and checks the state it reports. The fixture compares two series over 1 to 4 May and
 * shows the chart before each test. Positions to click or hover come from the chart's own picture,
 * which changes as series are hidden, so tests read it again after each step.
 */
#include "history/comparison_chart.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// 创业 large, 加盟 small, each with a gap, on a chart shown at a fixed size.
class ComparisonChartTest : public ::testing::Test {
protected:
    ComparisonChartTest() {
        const QDate may(2026, 5, 1);
        const trends::KeywordDays days{
            {text("创业"), {{may, 1000, 10}, {may.addDays(1), 2000, 20}, {may.addDays(3), 4000, 40}}},
            {text("加盟"), {{may, 10, 1}, {may.addDays(2), 30, 3}, {may.addDays(3), 40, 4}}},
        };
        chart.resize(800, 400);
        chart.show_comparison(trends::compare(trends::parse_comparison(text("创业, 加盟")).series, days, {}),
                              text("趋势对比"));
        chart.show();
        // Mouse and key events need a window on screen. EXPECT is used because gtest's ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }

    void click(QPointF at) { QTest::mouseClick(&chart, Qt::LeftButton, Qt::NoModifier, at.toPoint()); }

    history::ComparisonChart chart;
};

TEST_F(ComparisonChartTest, AClickOnALegendEntryHidesItsSeriesAndAnotherShowsItAgain) {
    ASSERT_EQ(chart.picture().legend.size(), 2u);
    // Copied, since the click below changes the axis; the same label must return once the series
    // is shown again.
    const QString top = chart.picture().value_ticks.back().label;
    click(chart.picture().legend[0].box.center());
    EXPECT_TRUE(chart.is_hidden(0));
    EXPECT_FALSE(chart.is_hidden(1));
    // A hidden series keeps its place in `lines` with no pieces, so index 1 still means 加盟.
    EXPECT_TRUE(chart.picture().lines[0].pieces.empty());
    EXPECT_FALSE(chart.picture().lines[1].pieces.empty());
    EXPECT_TRUE(chart.picture().legend[0].hidden);
    // The axis now fits 加盟 alone.
    EXPECT_NE(chart.picture().value_ticks.back().label, top);
    click(chart.picture().legend[0].box.center());
    EXPECT_FALSE(chart.is_hidden(0));
    EXPECT_EQ(chart.picture().value_ticks.back().label, top);
    // The keyboard does the same with the entry's number.
    chart.setFocus();
    // Keys count from 1: Key_2 toggles the series at index 1.
    QTest::keyClick(&chart, Qt::Key_2);
    EXPECT_TRUE(chart.is_hidden(1));
    QTest::keyClick(&chart, Qt::Key_2);
    EXPECT_FALSE(chart.is_hidden(1));
    QTest::keyClick(&chart, Qt::Key_0); // a tenth series there is not
    EXPECT_FALSE(chart.is_hidden(0));
    EXPECT_FALSE(chart.is_hidden(1));
    // A click in the plot hides nothing.
    click(chart.picture().plot.center());
    EXPECT_FALSE(chart.is_hidden(0));
    EXPECT_FALSE(chart.is_hidden(1));
}

TEST_F(ComparisonChartTest, HoveringADayShowsEverySeriesValueAlsoToTheKeyboardAndScreenReaders) {
    const trends::ComparisonPicture& picture = chart.picture();
    // Day 1 is 2 May, where 加盟 has a gap, so its value must read 无记录 rather than be left out.
    QTest::mouseMove(&chart, QPoint(int(picture.x_of(1)), int(picture.plot.center().y())));
    ASSERT_EQ(chart.hovered_day(), 1);
    EXPECT_EQ(chart.hovered_values(),
              (QStringList{QStringLiteral("2026-05-02"), text("创业：2000"), text("加盟：无记录")}));
    EXPECT_EQ(chart.accessibleDescription(), chart.hovered_values().join(u'\n'));
    chart.setFocus();
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(chart.hovered_day(), 2);
    QTest::keyClick(&chart, Qt::Key_End);
    EXPECT_EQ(chart.hovered_values(),
              (QStringList{QStringLiteral("2026-05-04"), text("创业：4000"), text("加盟：40")}));
    // End went to day 3, the last one, so Right has nowhere to go and must not wrap round or clear
    // the hover.
    QTest::keyClick(&chart, Qt::Key_Right);
    EXPECT_EQ(chart.hovered_day(), 3);
}

// A series hidden stays hidden when the measure changes, and goes when it is no longer compared.
TEST_F(ComparisonChartTest, HiddenSeriesAreKeptByName) {
    chart.toggle_series(1);
    trends::Comparison again = chart.comparison();
    chart.show_comparison(again, chart.title());
    EXPECT_TRUE(chart.is_hidden(1));
    again.series.erase(again.series.begin() + 1);
    chart.show_comparison(again, chart.title());
    // The chart was shown without 加盟 just before, which is what drops its hidden mark. A copy of
    // 创业 renamed to 加盟 then brings that name back at index 1, and it must be visible.
    again.series.push_back(chart.comparison().series.front());
    again.series.back().name = text("加盟");
    chart.show_comparison(again, chart.title());
    EXPECT_FALSE(chart.is_hidden(1));
}

} // namespace
