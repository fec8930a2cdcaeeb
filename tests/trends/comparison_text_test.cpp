/*
 * Checks how typed comparison text becomes a list of series, how a list of chosen keywords becomes
 * one without being split, and how series are written back as text. Expected values are built as
 * whole SeriesSpec objects by the two helpers below, so a name and its keywords are compared
 * together.
 */
#include "trends/comparison_text.h"

#include <gtest/gtest.h>

namespace {

using trends::parse_comparison;
using trends::SeriesSpec;

QStringList texts(std::initializer_list<const char*> items) {
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

SeriesSpec series(const char* name, std::initializer_list<const char*> keywords) {
    return {QString::fromUtf8(name), texts(keywords)};
}

TEST(ComparisonTextTest, CommasSeparateSeriesAndPlusSignsSumSynonyms) {
    // ASCII and full-width signs separate alike, and so do 、 and a line break, but a space inside
    // a word does not. Empty pieces vanish. A repeated series is dropped even when its synonyms
    // come in another order: "加盟+连锁, 连锁+加盟" leaves one series, spelled as it came first.
    const struct {
        const char* text;
        std::vector<SeriesSpec> series;
    } cases[] = {
        {"创业, 加盟+连锁", {series("创业", {"创业"}), series("加盟+连锁", {"加盟", "连锁"})}},
        {"创业，加盟 ＋ 连锁", {series("创业", {"创业"}), series("加盟+连锁", {"加盟", "连锁"})}},
        {"创业、加盟\n连锁", {series("创业", {"创业"}), series("加盟", {"加盟"}), series("连锁", {"连锁"})}},
        {"  创业  ,, ,加盟+ +连锁+ ", {series("创业", {"创业"}), series("加盟+连锁", {"加盟", "连锁"})}},
        {"创业, 创业", {series("创业", {"创业"})}},
        {"加盟+连锁, 连锁+加盟", {series("加盟+连锁", {"加盟", "连锁"})}},
        {"加盟+加盟", {series("加盟", {"加盟"})}},
        {"创业 加盟", {series("创业 加盟", {"创业 加盟"})}},
        {"", {}},
        {" , ＋ ,", {}},
    };
    for (const auto& test : cases) {
        const trends::ParsedComparison parsed = parse_comparison(QString::fromUtf8(test.text));
        EXPECT_EQ(parsed.series, test.series) << test.text;
        EXPECT_TRUE(parsed.left_out.isEmpty()) << test.text;
    }
}

// The eleventh series and those after it are not drawn; their names are given back so the user is told.
TEST(ComparisonTextTest, SeriesPastTenAreLeftOutAndNamed) {
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("词%1").arg(i);
    const trends::ParsedComparison parsed = parse_comparison(names.join(u','));
    ASSERT_EQ(parsed.series.size(), 10u);
    EXPECT_EQ(parsed.series.back().name, QStringLiteral("词10"));
    EXPECT_EQ(parsed.left_out, (QStringList{QStringLiteral("词11"), QStringLiteral("词12")}));
}

// A keyword chosen in a list is a series whatever it holds; past ten, the rest are named.
TEST(ComparisonTextTest, KeywordsChosenInAListAreEachASeriesWhateverTheyHold) {
    // The null string and the second 加盟,连锁 give no series, so two places are taken before the
    // numbered words. 词1 to 词8 fill the other eight, which leaves 词9 and 词10 over. Outer spaces
    // are trimmed, while commas and plus signs stay in the keyword.
    QStringList chosen{QString::fromUtf8("加盟,连锁"), QString::fromUtf8(" 创业+开店 "), QString(),
                       QString::fromUtf8("加盟,连锁")};
    for (int i = 1; i <= 10; ++i)
        chosen << QStringLiteral("词%1").arg(i);
    const trends::ParsedComparison parsed = trends::keyword_series(chosen);
    ASSERT_EQ(parsed.series.size(), 10u);
    EXPECT_EQ(parsed.series[0], series("加盟,连锁", {"加盟,连锁"}));
    EXPECT_EQ(parsed.series[1], series("创业+开店", {"创业+开店"}));
    EXPECT_EQ(parsed.left_out, (QStringList{QStringLiteral("词9"), QStringLiteral("词10")}));
}

TEST(ComparisonTextTest, TheTextOfSeriesReadsBackAsThem) {
    const std::vector<SeriesSpec> given{series("创业", {"创业"}), series("加盟+连锁", {"加盟", "连锁"})};
    EXPECT_EQ(trends::comparison_text(given), QString::fromUtf8("创业, 加盟+连锁"));
    EXPECT_EQ(parse_comparison(trends::comparison_text(given)).series, given);
}

} // namespace
