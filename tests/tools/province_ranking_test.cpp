/*
 * Checks that the two lists a client cuts out of the province reply line up row by row.
 * shown_lists applies the client's cutting rules to the reply text, and the tests compare its
 * result with what province_ranking returns for the same keyword.
 */
#include "province_ranking.h"

#include "keyword_statistics.h"
#include "reply_runs.h"

#include <gtest/gtest.h>

namespace {

// What the client shows: the ideograph runs without the first, the digit runs without the first and the third.
struct ShownLists {
    std::vector<std::string> regions;
    std::vector<std::string> volumes;
};

ShownLists shown_lists(const std::string& reply) {
    ShownLists shown{ideograph_runs(reply), digit_runs(reply)};
    if (!shown.regions.empty())
        shown.regions.erase(shown.regions.begin());
    // The indexes apply one after the other: once the first run is gone, index 1 is the run that
    // was third. So 7, 100, 2, 90 becomes 100, 2, 90 and then 100, 90.
    for (std::size_t index : {0u, 1u})
        if (index < shown.volumes.size())
            shown.volumes.erase(shown.volumes.begin() + static_cast<std::ptrdiff_t>(index));
    return shown;
}

TEST(ProvinceReply, RegionAndVolumeOfEachRankStandInTheSameRow) {
    for (std::string_view keyword : {"创业", "测试", "ab", "开店"}) {
        const auto ranking = standin::province_ranking(keyword);
        ASSERT_EQ(ranking.size(), 10u);
        ShownLists expected;
        for (const auto& demand : ranking) {
            expected.regions.push_back(demand.province);
            expected.volumes.push_back(std::to_string(demand.volume));
        }
        const auto shown = shown_lists(standin::province_reply(keyword));
        EXPECT_EQ(shown.regions, expected.regions) << keyword;
        EXPECT_EQ(shown.volumes, expected.volumes) << keyword;
    }
}

TEST(ProvinceRanking, VolumesFallStrictlyAndStayPositive) {
    for (int i = 0; i < 300; ++i) {
        const auto ranking = standin::province_ranking("词" + std::to_string(i));
        for (std::size_t k = 1; k < ranking.size(); ++k)
            EXPECT_LT(ranking[k].volume, ranking[k - 1].volume);
        // As the volumes fall strictly, a positive last one makes the whole list positive.
        EXPECT_GT(ranking.back().volume, 0);
    }
}

TEST(ProvinceReply, TheKeywordWithoutStatisticsShowsNoRegion) {
    const auto shown = shown_lists(standin::province_reply(standin::no_result_keyword));
    // The first run has already been dropped, so a lone heading in the reply still counts as no
    // region.
    EXPECT_TRUE(shown.regions.empty());
    EXPECT_TRUE(shown.volumes.empty());
}

} // namespace
