/*
 * Checks how recorded days become comparable series and then table rows. Each test parses a short
 * text into series, where a comma separates series and a plus joins synonyms, and compares them
 * against a small history. The results hold one optional value per day of a common range, and the
 * expectations pin down when a value is a gap, a zero, a sum, a share or an index. The table tests
 * follow the same values into text.
 */
#include "trends/comparison.h"
#include "trends/comparison_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using trends::compare;
using trends::ComparisonOptions;
using trends::DayCounts;
using trends::DayRange;
using trends::Measure;
using trends::Scale;
using Values = std::vector<std::optional<double>>;

QDate may(int day) {
    return QDate(2026, 5, day);
}

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// 创业 every day from May 1 to 5 but the 3rd; 加盟 from the 2nd to the 5th; 连锁 the 1st, 2nd and 4th.
trends::KeywordDays history() {
    // 加盟's record of 0 on the 3rd matters: it is a value, unlike the 3rd of 创业, which is missing.
    return {
        {text("创业"), {{may(1), 100, 10}, {may(2), 200, 20}, {may(4), 400, 0}, {may(5), 50, 5}}},
        {text("加盟"), {{may(2), 30, 3}, {may(3), 0, 0}, {may(4), 60, 30}, {may(5), 90, 9}}},
        {text("连锁"), {{may(1), 7, 1}, {may(2), 10, 1}, {may(4), 40, 20}}},
    };
}

std::vector<trends::SeriesSpec> series(const char* text) {
    return trends::parse_comparison(QString::fromUtf8(text)).series;
}

TEST(ComparisonTest, ADayWithoutARecordIsAGapNeverAZero) {
    const trends::Comparison shown = compare(series("创业"), history(), {});
    EXPECT_EQ(shown.first, may(1));
    EXPECT_EQ(shown.last, may(5));
    EXPECT_EQ(shown.series[0].values, (Values{100, 200, std::nullopt, 400, 50}));
}

// Summed only on the days every synonym has a record: part of a sum would read as a fall.
TEST(ComparisonTest, SynonymsAreSummedOnTheDaysEachHasARecord) {
    const trends::Comparison shown = compare(series("加盟+连锁"), history(), {});
    EXPECT_EQ(shown.first, may(1));
    // On the 2nd 30 + 10 gives 40, and on the 4th 60 + 40 gives 100. 加盟 lacks the 1st and 连锁 the
    // 3rd and 5th, so those stay empty. The range still starts on the 1st, because one synonym has
    // a record there.
    EXPECT_EQ(shown.series[0].values, (Values{std::nullopt, 40, std::nullopt, 100, std::nullopt}));
    EXPECT_EQ(shown.series[0].keywords, (QStringList{text("加盟"), text("连锁")}));
}

TEST(ComparisonTest, ASynonymTheHistoryLacksIsLeftOutOfTheSumAndNamed) {
    const trends::Comparison shown = compare(series("创业+开店, 没有的词"), history(), {});
    // 开店 has no history whatever. Were it treated like a missing day, no day would have a sum, so
    // it is skipped and reported in missing.
    EXPECT_EQ(shown.series[0].values, (Values{100, 200, std::nullopt, 400, 50}));
    EXPECT_EQ(shown.series[0].missing, QStringList{text("开店")});
    // The range is shared by the series, so the unknown keyword gets five gaps for the days of 创业.
    EXPECT_EQ(shown.series[1].values, Values(5, std::nullopt));
    EXPECT_EQ(shown.series[1].missing, QStringList{text("没有的词")});
}

TEST(ComparisonTest, MeasuresAndIndexes) {
    // The share is biz over total in percent: 10 of 100 and 20 of 200 are both 10, and 0 of 400 is
    // a real 0. An index divides by the first value, so biz 10, 20, 0, 5 becomes 100, 200, 0, 50.
    // Total looks the same indexed, as it starts at 100.
    const struct {
        const char* name;
        Measure measure;
        Scale scale;
        Values expected; // of 创业
    } cases[] = {
        {"total", Measure::total, Scale::absolute, {100, 200, std::nullopt, 400, 50}},
        {"biz", Measure::biz, Scale::absolute, {10, 20, std::nullopt, 0, 5}},
        {"share", Measure::share, Scale::absolute, {10, 10, std::nullopt, 0, 10}},
        {"total indexed", Measure::total, Scale::indexed, {100, 200, std::nullopt, 400, 50}},
        {"biz indexed", Measure::biz, Scale::indexed, {100, 200, std::nullopt, 0, 50}},
    };
    for (const auto& test : cases) {
        const trends::Comparison shown = compare(series("创业"), history(), {test.measure, test.scale, {}, false});
        EXPECT_EQ(shown.series[0].values, test.expected) << test.name;
    }
}

// The first day with a value above 0 is 100: a day of 0 before it stays 0, a series of zeros has no index.
TEST(ComparisonTest, AnIndexStartsAtTheFirstValueAboveZero) {
    const trends::KeywordDays days{
        {text("加盟"), {{may(1), 0, 0}, {may(2), 50, 1}, {may(3), 75, 0}}},
        {text("空"), {{may(1), 0, 0}, {may(2), 0, 0}}},
    };
    const trends::Comparison shown = compare(series("加盟, 空"), days, {Measure::total, Scale::indexed, {}, false});
    // 50 on the 2nd is the base, so 75 becomes 150.
    EXPECT_EQ(shown.series[0].values, (Values{0, 100, 150}));
    EXPECT_EQ(shown.series[1].values, Values(3, std::nullopt));
    // The share of a day with no queries is not 0 %, it is not known.
    const trends::Comparison share = compare(series("空"), days, {Measure::share, Scale::absolute, {}, false});
    // Two days and not three: the range comes from the compared series, and 加盟 is not among them
    // here.
    EXPECT_EQ(share.series[0].values, Values(2, std::nullopt));
}

TEST(ComparisonTest, RangesEndOnTheLatestRecordOrTakeTwoDates) {
    // A range of last days includes the latest record: 3 days back from May 5 start on May 3, and
    // 30 start on April 6. Two dates may come in either order and reach past the records. A span
    // that is too long is cut to most_days from its first date, and an invalid date gives the
    // whole history.
    const struct {
        const char* name;
        DayRange range;
        QDate first;
        QDate last;
    } cases[] = {
        {"whole", DayRange::whole(), may(1), may(5)},
        {"last 3", DayRange::last(3), may(3), may(5)},
        {"last 30", DayRange::last(30), QDate(2026, 4, 6), may(5)},
        {"dates", DayRange::dates(may(2), may(4)), may(2), may(4)},
        {"dates reversed", DayRange::dates(may(4), may(2)), may(2), may(4)},
        {"dates beyond", DayRange::dates(may(4), may(9)), may(4), may(9)},
        {"dates centuries apart", DayRange::dates(QDate(1900, 1, 1), QDate(2900, 1, 1)), QDate(1900, 1, 1),
         QDate(1900, 1, 1).addDays(trends::most_days - 1)},
        {"invalid dates", DayRange::dates(QDate(), may(2)), may(1), may(5)},
    };
    for (const auto& test : cases) {
        const trends::Comparison shown =
            compare(series("创业"), history(), {Measure::total, Scale::absolute, test.range, false});
        EXPECT_EQ(shown.first, test.first) << test.name;
        EXPECT_EQ(shown.last, test.last) << test.name;
        EXPECT_EQ(int(shown.series[0].values.size()), shown.day_count()) << test.name;
    }
    const trends::Comparison beyond =
        compare(series("创业"), history(), {Measure::total, Scale::absolute, DayRange::dates(may(4), may(9)), false});
    // The 4th and 5th have records; the four days after the last record are gaps and do not
    // shorten the range.
    EXPECT_EQ(beyond.series[0].values, (Values{400, 50, std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST(ComparisonTest, NothingRecordedGivesNoDays) {
    // The last 7 days need a latest record to end on. With none there are no days, and the table
    // is its heading row alone.
    const trends::Comparison shown =
        compare(series("没有的词"), history(), {Measure::total, Scale::absolute, DayRange::last(7), false});
    EXPECT_EQ(shown.day_count(), 0);
    EXPECT_TRUE(shown.series[0].values.empty());
    EXPECT_EQ(trends::comparison_rows(shown).size(), 1);
}

TEST(ComparisonTest, TheTableHasAColumnPerSeriesAndARowPerDay) {
    // Row 0 is the heading, so here row n is May n. A gap becomes an empty cell, never a 0.
    const QList<QStringList> rows = trends::comparison_rows(compare(series("创业, 加盟+连锁"), history(), {}));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0], (QStringList{text("日期"), text("创业"), text("加盟+连锁")}));
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("2026-05-01"), QStringLiteral("100"), QString()}));
    EXPECT_EQ(rows[3], (QStringList{QStringLiteral("2026-05-03"), QString(), QString()}));
    EXPECT_EQ(rows[4], (QStringList{QStringLiteral("2026-05-04"), QStringLiteral("400"), QStringLiteral("100")}));
    const QList<QStringList> shares =
        trends::comparison_rows(compare(series("加盟+连锁"), history(), {Measure::share, Scale::absolute, {}, false}));
    // The synonyms' share on the 2nd is 4 of 40, and on the 4th 50 of 100. Shares are written with
    // two decimals, the totals above without.
    EXPECT_EQ(shares[2], (QStringList{QStringLiteral("2026-05-02"), QStringLiteral("10.00")}));
    EXPECT_EQ(shares[4], (QStringList{QStringLiteral("2026-05-04"), QStringLiteral("50.00")}));
}

} // namespace
