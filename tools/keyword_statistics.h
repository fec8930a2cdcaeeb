#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace standin {

// Keywords with a fixed outcome, so that a demonstration and a test can count on them.
inline constexpr std::string_view opportunity_keyword = "创业";
inline constexpr std::string_view no_opportunity_keyword = "测试";
inline constexpr std::string_view no_result_keyword = "无结果";

struct KeywordStatistics {
    int total = 0; // searches yesterday
    int biz = 0;   // searches with an explicit demand
};

// Deterministic numbers for a keyword; none for no_result_keyword and the unknown keywords of the keyword graph.
// A keyword of the graph holds an opportunity (total / biz above 0.9) as the graph says; of the others about
// seven in ten do. The rest stay well below it, never near the boundary.
std::optional<KeywordStatistics> keyword_statistics(std::string_view keyword);

// The JSON reply of the statistics query. Its record ends with "biznum":"B","totalnum":"T"}, the shape the
// client cuts the two numbers from; without statistics it carries no biznum at all.
std::string statistics_reply(std::string_view keyword);

} // namespace standin
