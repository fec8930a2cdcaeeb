/*
 * Runs 300 random rounds through the whole path from history to SVG and checks rules that hold for
 * any input instead of exact results. Each round draws a history, a comparison text, options,
 * hidden flags and a picture size. It then compares, tabulates, lays out, writes the SVG and asks
 * for the day under a row of positions.
 */
#include "trends/comparison_layout.h"
#include "trends/comparison_svg.h"
#include "trends/comparison_table.h"

#include <QRandomGenerator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Histories, choices and sizes drawn at random, the small and the degenerate among them: whatever comes, the values
// cover the range, every point lies in the plot and the SVG reads back.
TEST(ComparisonRandomTest, AnyHistoryChoiceAndSizeGivesAPictureThatHolds) {
    // A fixed seed draws the same rounds on each run, so the round number in the trace is enough
    // to find a failure again. Adding or moving a draw changes the rounds after it.
    QRandomGenerator random(20270104);
    const QStringList names{QStringLiteral("创业"), QStringLiteral("加盟"), QStringLiteral("连锁"),
                            QStringLiteral("开店"), QStringLiteral("奶茶")};
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        trends::KeywordDays days;
        for (const QString& name : names) {
            // About one keyword in four stays out of the history, and a count of 0 below leaves
            // out some more, so missing keywords and synonyms occur as well.
            if (random.bounded(4) == 0)
                continue;
            QDate day = QDate(2025, 1, 1).addDays(random.bounded(60));
            for (int i = 0, count = random.bounded(40); i < count; ++i) {
                // A third of the totals are forced to 0, which a plain draw from a billion would
                // hardly ever give. The second count is drawn below the total, and 0 is handled
                // apart because bounded needs a positive limit.
                const qint64 total = random.bounded(3) == 0 ? 0 : qint64(random.bounded(1'000'000'000));
                days[name].push_back(
                    {day, total, total == 0 ? 0 : qint64(random.bounded(int(std::min<qint64>(total, 1'000'000))))});
                // About half of the steps go to the next day, since bounded(1) is 0; the others go
                // 1 to 30 days ahead. The step is at least 1, so dates rise and none repeats.
                day = day.addDays(1 + random.bounded(random.bounded(2) ? 1 : 30));
            }
        }
        QStringList text;
        // The upper limit is excluded: one to five series, each of one or two keywords. The same
        // keyword may be drawn twice, within a series or across them.
        for (int i = 0, count = random.bounded(1, 6); i < count; ++i) {
            QStringList synonyms;
            for (int j = 0, many = random.bounded(1, 3); j < many; ++j)
                synonyms << names[random.bounded(int(names.size()))];
            text << synonyms.join(u'+');
        }
        trends::ComparisonOptions options;
        // The casts need the enumerators to be numbered from 0 without holes; a new one is drawn
        // only if the limit is raised.
        options.measure = trends::Measure(random.bounded(3));
        options.scale = trends::Scale(random.bounded(2));
        options.log_axis = random.bounded(2) == 1;
        switch (random.bounded(3)) {
        case 0:
            options.range = trends::DayRange::last(random.bounded(1, 400));
            break;
        case 1:
            // The two dates are drawn independently, so they may be reversed or equal. They start
            // a month before the earliest possible record, so a range can also miss the history.
            options.range = trends::DayRange::dates(QDate(2024, 12, 1).addDays(random.bounded(400)),
                                                    QDate(2024, 12, 1).addDays(random.bounded(400)));
            break;
        default:
            break;
        }
        const trends::Comparison comparison =
            trends::compare(trends::parse_comparison(text.join(u',')).series, days, options);
        for (const trends::ComparedSeries& series : comparison.series) {
            // One slot for each day, gaps included, is what lets a day index be used on any
            // series.
            ASSERT_EQ(int(series.values.size()), comparison.day_count());
            for (const auto& value : series.values) {
                if (value) {
                    EXPECT_TRUE(std::isfinite(*value) && *value >= 0) << *value;
                }
            }
        }
        EXPECT_EQ(trends::comparison_rows(comparison).size(), comparison.day_count() + 1);
        std::vector<bool> hidden;
        for (std::size_t i = 0; i < comparison.series.size(); ++i)
            hidden.push_back(random.bounded(4) == 0);
        // Width and height are each 0 about half of the time, so roughly one picture in four has
        // no extent at all.
        const QSizeF size(random.bounded(2) ? random.bounded(1, 2000) : 0,
                          random.bounded(2) ? random.bounded(1, 1200) : 0);
        const trends::ComparisonPicture picture = trends::comparison_picture(comparison, QStringLiteral("趋势对比"),
                                                                             size, hidden, trends::estimated_metrics());
        const QRectF plot = picture.plot.adjusted(-0.01, -0.01, 0.01, 0.01);
        for (const trends::SeriesLine& line : picture.lines)
            for (const trends::LinePiece& piece : line.pieces)
                for (const QPointF& point : piece)
                    ASSERT_TRUE(plot.contains(point) && std::isfinite(point.x()) && std::isfinite(point.y()))
                        << point.x() << "," << point.y() << " in " << picture.plot.left() << "," << picture.plot.top()
                        << " " << picture.plot.width() << "x" << picture.plot.height();
        for (const trends::AxisMark& tick : picture.value_ticks)
            EXPECT_TRUE(std::isfinite(tick.at));
        // The reader also reports its end after an error, so malformed output ends the loop and
        // shows in hasError.
        QXmlStreamReader xml(trends::comparison_svg(picture));
        while (!xml.atEnd())
            xml.readNext();
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        // Starts and ends 5 outside the plot, where no day need be found. With no days in the
        // comparison, any day returned would fail the two bounds.
        for (qreal x = picture.plot.left() - 5; x < picture.plot.right() + 5; x += 7)
            if (const std::optional<int> day = trends::day_under(picture, x); day) {
                ASSERT_GE(*day, 0);
                ASSERT_LT(*day, comparison.day_count());
                EXPECT_EQ(trends::day_values(comparison, *day).size(), qsizetype(comparison.series.size()) + 1);
            }
    }
}

} // namespace
