/*
 * Lays out comparisons of keyword histories as pictures and checks the geometry. A comma-separated
 * text is parsed into series, compared against a small fixed history and placed on an 800 by 400
 * picture with estimated text metrics. The tests then read the resulting lines, ticks, legend
 * boxes and note, and ask the picture which day or legend entry lies under a point. Nothing is
 * painted.
 */
#include "trends/comparison_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using trends::compare;
using trends::comparison_picture;
using trends::ComparisonPicture;
using trends::DayCounts;
using trends::Measure;
using trends::Scale;

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QDate may(int day) {
    return QDate(2026, 5, day);
}

const QSizeF size(800, 400);

// 创业 has no record on May 3 and 加盟 none on May 4 and 5, so each falls into two runs of days. Their
// peaks, 400 and 1000, are far enough apart for the axis to show which series sets it.
trends::KeywordDays history() {
    return {
        {text("创业"), {{may(1), 100, 10}, {may(2), 200, 20}, {may(4), 400, 0}, {may(5), 50, 5}, {may(6), 80, 5}}},
        {text("加盟"), {{may(1), 0, 0}, {may(2), 10, 1}, {may(3), 1000, 1}, {may(6), 20, 1}}},
    };
}

trends::Comparison comparison(const char* text, trends::ComparisonOptions options = {}) {
    return compare(trends::parse_comparison(QString::fromUtf8(text)).series, history(), options);
}

// Flags in hidden go by series index; leaving the list empty hides nothing.
ComparisonPicture picture(const trends::Comparison& shown, std::vector<bool> hidden = {}) {
    return comparison_picture(shown, text("趋势对比"), size, hidden, trends::estimated_metrics());
}

TEST(ComparisonLayoutTest, EachRunOfDaysIsAPieceOfItsOwnAtItsDaysPlace) {
    const trends::Comparison shown = comparison("创业, 加盟");
    const ComparisonPicture drawn = picture(shown);
    ASSERT_EQ(drawn.lines.size(), 2u);
    const auto& pieces = drawn.lines[0].pieces;
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 2u);
    EXPECT_EQ(pieces[1].size(), 3u);
    // Days are counted from 0, so May 4 is day 3. The piece after the gap starts there and does
    // not close up to the one before.
    EXPECT_DOUBLE_EQ(pieces[1][0].x(), drawn.x_of(3));
    EXPECT_EQ(drawn.lines[1].pieces.size(), 2u);
    EXPECT_EQ(drawn.lines[1].pieces[1].size(), 1u); // a day alone
    // The margin of 0.01 allows for rounding on points that lie exactly on an edge.
    for (const auto& line : drawn.lines)
        for (const trends::LinePiece& piece : line.pieces)
            for (const QPointF& point : piece)
                EXPECT_TRUE(drawn.plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(point))
                    << point.x() << "," << point.y();
    EXPECT_TRUE(drawn.note.text.isEmpty());
}

// Hiding the large series rescales the axis to the small one; the hidden one keeps its legend entry.
TEST(ComparisonLayoutTest, AHiddenSeriesIsNotDrawnAndNoLongerSetsTheAxis) {
    const trends::Comparison shown = comparison("创业, 加盟");
    const ComparisonPicture both = picture(shown);
    // Hides 加盟 and with it the value 1000, which leaves 创业's 400 as the highest.
    const ComparisonPicture small = picture(shown, {false, true});
    // A hidden series keeps its place in lines, without pieces, so the indexes still match the
    // series.
    EXPECT_TRUE(small.lines[1].hidden);
    EXPECT_TRUE(small.lines[1].pieces.empty());
    EXPECT_TRUE(small.legend[1].hidden);
    EXPECT_EQ(small.legend.size(), 2u);
    EXPECT_EQ(both.value_ticks.back().label, QStringLiteral("1000"));
    EXPECT_EQ(small.value_ticks.back().label, QStringLiteral("400"));
    // The highest value reaches the top tick, not beyond.
    EXPECT_NEAR(small.lines[0].pieces[1][0].y(), small.value_ticks.back().at, 0.01);
}

TEST(ComparisonLayoutTest, ALogAxisRunsBetweenPowersOfTenAndPutsZeroOnItsFloor) {
    // The options are measure, scale, range and log axis, in that order; the last one is switched
    // on here.
    const trends::Comparison shown = comparison("创业, 加盟", {Measure::total, Scale::absolute, {}, true});
    const ComparisonPicture drawn = picture(shown);
    QStringList labels;
    for (const auto& tick : drawn.value_ticks)
        labels << tick.label;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")}));
    // 加盟's 0 on May 1 is on the bottom edge; 10 on May 2 on the lowest tick; 100 on 创业's first day a tick up.
    EXPECT_DOUBLE_EQ(drawn.lines[1].pieces[0][0].y(), drawn.plot.bottom());
    EXPECT_NEAR(drawn.lines[1].pieces[0][1].y(), drawn.value_ticks[0].at, 0.01);
    EXPECT_NEAR(drawn.lines[0].pieces[0][0].y(), drawn.value_ticks[1].at, 0.01);
    // y grows downwards, so the lower tick has the larger value and the difference is positive.
    // Equal distances from 10 to 100 and from 100 to 1000 are what make the axis logarithmic.
    const double decade = drawn.value_ticks[0].at - drawn.value_ticks[1].at;
    EXPECT_NEAR(drawn.value_ticks[1].at - drawn.value_ticks[2].at, decade, 0.01);
}

TEST(ComparisonLayoutTest, AShareIsLabelledInPercent) {
    const ComparisonPicture drawn = picture(comparison("创业", {Measure::share, Scale::absolute, {}, false}));
    EXPECT_TRUE(drawn.value_ticks.back().label.endsWith(u'%'));
    EXPECT_TRUE(drawn.measure.text.contains(QStringLiteral("占比")));
}

TEST(ComparisonLayoutTest, HoveringADayGivesEverySeriesValueAndGapsAsSuch) {
    const trends::Comparison shown = comparison("创业, 加盟");
    const ComparisonPicture drawn = picture(shown);
    // Day 2 is May 3, which 创业 lacks and where 加盟 has its peak, so one hover shows both a gap and
    // a value.
    EXPECT_EQ(trends::day_under(drawn, drawn.x_of(2)), 2);
    EXPECT_EQ(trends::day_under(drawn, drawn.plot.left() - 1), std::nullopt);
    // The date comes first, then the series in their order. A gap is put into words, as a 0 would
    // read as a recorded value.
    EXPECT_EQ(trends::day_values(shown, 2),
              (QStringList{QStringLiteral("2026-05-03"), text("创业：无记录"), text("加盟：1000")}));
}

TEST(ComparisonLayoutTest, TheLegendHasAnEntryPerSeriesInItsColourInsideThePicture) {
    QStringList names;
    // Ten long names crowd the legend, and none of them is in the history, so the legend must be
    // complete even without a line to draw.
    for (int i = 0; i < 10; ++i)
        names << QStringLiteral("一个相当长的关键字%1").arg(i);
    const trends::Comparison shown = compare(trends::parse_comparison(names.join(u',')).series, history(), {});
    const ComparisonPicture drawn = picture(shown);
    ASSERT_EQ(drawn.legend.size(), 10u);
    for (std::size_t i = 0; i < drawn.legend.size(); ++i) {
        EXPECT_EQ(drawn.legend[i].colour, shown.series[i].colour);
        EXPECT_TRUE(QRectF(QPointF(0, 0), size).contains(drawn.legend[i].box)) << i;
        EXPECT_GE(drawn.legend[i].box.top(), drawn.plot.bottom()) << i;
        // The centre of a box must lead back to its own index. As no two boxes overlap, a point
        // inside one cannot belong to another entry.
        EXPECT_EQ(trends::legend_entry_at(drawn, drawn.legend[i].box.center()), i);
        // Comparing with the earlier entries alone covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(drawn.legend[i].box.intersects(drawn.legend[j].box)) << i << " " << j;
    }
    // No day of these keywords: a note says so.
    EXPECT_FALSE(drawn.note.text.isEmpty());
}

TEST(ComparisonLayoutTest, DateTicksStayInsideThePictureOverThreeYears) {
    // 1095 days in a row, from January 1, 2024 to December 30, 2026. Without a gap they must come
    // out as a single piece.
    trends::KeywordDays days;
    for (int i = 0; i < 3 * 365; ++i)
        days[text("创业")].push_back({QDate(2024, 1, 1).addDays(i), i, i / 2});
    const trends::Comparison shown = compare(trends::parse_comparison(text("创业")).series, days, {});
    const ComparisonPicture drawn = picture(shown);
    ASSERT_GE(drawn.day_ticks.size(), 3u);
    for (const auto& tick : drawn.day_ticks) {
        EXPECT_GE(tick.at, drawn.plot.left());
        EXPECT_LE(tick.at, drawn.plot.right());
    }
    EXPECT_EQ(drawn.lines[0].pieces.size(), 1u);
    // A thousand days on 800 pixels: lines of one pixel, which the painter draws a hundred times faster than two.
    EXPECT_EQ(drawn.line_width, 1);
    // The six days of the short history get the wider line.
    EXPECT_EQ(picture(comparison("创业")).line_width, 2);
}

} // namespace
