/*
 * Reads the made-up statistics reply the way the client does and compares the result with the
 * numbers the generator gives directly. cut_between takes the two numbers out by the text around
 * them, and verdict turns them into yes, no or nothing. No JSON parser takes part, so the order
 * and spacing of the fields are under test too: totalnum must follow biznum directly and close its
 * object.
 */
#include "keyword_statistics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The client's reading of the reply: the text between two markers, or nothing when either is missing.
std::optional<std::string> cut_between(const std::string& reply, const std::string& left, const std::string& right) {
    const auto start = reply.find(left);
    if (start == std::string::npos)
        return std::nullopt;
    // The right marker is searched for after the left one, so an earlier occurrence cannot cut the
    // text short.
    const auto from = start + left.size();
    const auto end = reply.find(right, from);
    if (end == std::string::npos)
        return std::nullopt;
    return reply.substr(from, end - from);
}

// The client's verdict on a reply: nullopt without biznum, else whether it holds an opportunity.
std::optional<bool> verdict(const std::string& reply) {
    if (reply.find("biznum") == std::string::npos)
        return std::nullopt;
    const auto total = cut_between(reply, R"(","totalnum":")", R"("})");
    const auto biz = cut_between(reply, R"("biznum":")", R"(","totalnum":")");
    EXPECT_TRUE(total && biz) << reply;
    // The cast keeps the fraction: total 300 and biz 200 give 1.5, not 1. If a marker is missing,
    // the expectation above fails but the code runs on, and value_or stands in for the absent
    // text.
    const double ratio =
        static_cast<double>(std::atoi(total.value_or("").c_str())) / std::atoi(biz.value_or("").c_str());
    // The small margin makes a ratio of 0.9 count as no opportunity even when rounding lifts it
    // slightly: 90 over 100 gives false.
    return ratio - 0.9 > 1e-7;
}

TEST(StatisticsReply, FixedKeywordsGiveTheirOutcome) {
    const std::pair<std::string_view, std::optional<bool>> cases[] = {
        {standin::opportunity_keyword, true},
        {standin::no_opportunity_keyword, false},
        {standin::no_result_keyword, std::nullopt},
    };
    for (const auto& [keyword, expected] : cases)
        EXPECT_EQ(verdict(standin::statistics_reply(keyword)), expected) << keyword;
}

TEST(StatisticsReply, NumbersAreTheKeywordsStatistics) {
    for (std::string_view keyword : {"创业", "测试", "ab", "开店"}) {
        const std::string reply = standin::statistics_reply(keyword);
        const auto numbers = standin::keyword_statistics(keyword);
        ASSERT_TRUE(numbers);
        EXPECT_EQ(cut_between(reply, R"(","totalnum":")", R"("})"), std::to_string(numbers->total));
        EXPECT_EQ(cut_between(reply, R"("biznum":")", R"(","totalnum":")"), std::to_string(numbers->biz));
        EXPECT_EQ(reply, standin::statistics_reply(keyword)) << "same keyword, same reply";
    }
}

TEST(StatisticsReply, MostKeywordsHoldAnOpportunityAndNoneSitsAtTheBoundary) {
    int opportunities = 0;
    const int keywords = 1000;
    for (int i = 0; i < keywords; ++i) {
        const auto numbers = standin::keyword_statistics("词" + std::to_string(i));
        ASSERT_TRUE(numbers);
        // The division below needs a biz above zero.
        ASSERT_GT(numbers->biz, 0);
        const double ratio = static_cast<double>(numbers->total) / numbers->biz;
        // Ratios stay out of the band from 0.8 to 1.0, so rounding near 0.9 cannot flip a verdict.
        EXPECT_TRUE(ratio > 1.0 || ratio < 0.8) << ratio;
        opportunities += ratio > 0.9 ? 1 : 0;
    }
    // With 1000 keywords the count must lie strictly between 600 and 800.
    EXPECT_GT(opportunities, keywords * 6 / 10);
    EXPECT_LT(opportunities, keywords * 8 / 10);
}

TEST(StatisticsReply, AKeywordWithQuotesStaysValidJsonText) {
    const std::string reply = standin::statistics_reply("a\"b");
    EXPECT_NE(reply.find(R"("word":"a\"b")"), std::string::npos) << reply;
    EXPECT_TRUE(verdict(reply).has_value());
}

} // namespace
