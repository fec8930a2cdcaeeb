#pragma once

#include <string_view>

// The keyword service's four form paths: what the search posts to, and what the stand-in answers.
namespace search {

inline constexpr std::string_view statistics_path = "/trade/wordPv_statistics.htm";
inline constexpr std::string_view similar_keywords_path = "/trade/wordPv_view.htm";
inline constexpr std::string_view exact_keywords_path = "/recomword/recomWordCache_findRecomWord.htm";
inline constexpr std::string_view demand_regions_path = "/recomword/recomWordCache_findProvPvCache.htm";

} // namespace search
