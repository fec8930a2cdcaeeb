/*
 * Checks the two related-keyword replies by cutting them into ideograph runs, as the client does,
 * and comparing the runs with the lists the generators return. The exact reply carries a title run
 * in front that has to be removed first; the similar reply has none. List sizes, distinctness and
 * affix lengths are checked on the lists themselves.
 */
#include "related_keywords.h"

#include "keyword_statistics.h"
#include "reply_runs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Ideographs alone, because ideograph_runs breaks at every other character and would lose a
// keyword such as "ab".
const std::string_view chinese_keywords[] = {"创业", "测试", "开店", "手机"};

TEST(SimilarReply, ItsChineseRunsAreExactlyTheSimilarKeywords) {
    for (auto keyword : chinese_keywords) {
        const auto keywords = standin::similar_keywords(keyword);
        EXPECT_GE(keywords.size(), 8u) << keyword;
        EXPECT_LE(keywords.size(), 15u) << keyword;
        EXPECT_EQ(ideograph_runs(standin::similar_reply(keyword)), keywords) << keyword;
        // Asking twice must give the same text, so the reply may depend on nothing but the
        // keyword.
        EXPECT_EQ(standin::similar_reply(keyword), standin::similar_reply(keyword));
    }
}

TEST(ExactReply, StartsWithATitleRunThenTheKeywordsThatContainTheKeyword) {
    for (auto keyword : chinese_keywords) {
        const auto keywords = standin::exact_keywords(keyword);
        EXPECT_GE(keywords.size(), 6u) << keyword;
        EXPECT_LE(keywords.size(), 10u) << keyword;
        for (const auto& exact : keywords)
            EXPECT_NE(exact.find(keyword), std::string::npos) << exact;
        auto runs = ideograph_runs(standin::exact_reply(keyword));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front(), "精确关键字");
        runs.erase(runs.begin());
        EXPECT_EQ(runs, keywords) << keyword;
    }
}

// Keywords like these, as a batch makes them, roll every list length the dice can give.
TEST(ExactReply, EveryRollMakesDistinctKeywordsFromTheKeywordAndAtMostOneBeginningAndEnding) {
    // These keywords contain digits, which would split the runs, so the lists are checked directly
    // and not through the reply.
    for (int number = 1; number <= 300; ++number) {
        const std::string keyword = "关键字" + std::to_string(number);
        const auto keywords = standin::exact_keywords(keyword);
        EXPECT_LE(keywords.size(), 10u) << keyword;
        // A set drops repeats, so equal sizes mean that no keyword occurs twice.
        EXPECT_EQ(std::set<std::string>(keywords.begin(), keywords.end()).size(), keywords.size()) << keyword;
        // Eighteen bytes in all: 关键字7 has 10 bytes, so its longest exact keyword may have 28.
        const std::size_t longest_affixes = 3 * 3 + 3 * 3; // 大学生 ... 计划书, three UTF-8 bytes a character
        for (const auto& exact : keywords) {
            EXPECT_NE(exact.find(keyword), std::string::npos) << exact;
            EXPECT_LE(exact.size(), keyword.size() + longest_affixes) << exact;
        }
    }
}

TEST(RelatedReplies, TheKeywordWithoutStatisticsHasNoRelatedKeywords) {
    EXPECT_TRUE(ideograph_runs(standin::similar_reply(standin::no_result_keyword)).empty());
    // The title run is still sent, so the client's step of dropping the first run works here too.
    EXPECT_EQ(ideograph_runs(standin::exact_reply(standin::no_result_keyword)), std::vector<std::string>{"精确关键字"});
}

} // namespace
