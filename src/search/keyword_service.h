#pragma once

#include "search_context.h"

#include <string>
#include <string_view>

namespace search {

inline constexpr std::string_view statistics_path = "/trade/wordPv_statistics.htm";
inline constexpr std::string_view similar_keywords_path = "/trade/wordPv_view.htm";
inline constexpr std::string_view exact_keywords_path = "/recomword/recomWordCache_findRecomWord.htm";
inline constexpr std::string_view demand_regions_path = "/recomword/recomWordCache_findProvPvCache.htm";

// Posts `form_fields` followed by the keyword, as it stands in the keyword box now, percent-escaped UTF-8,
// to a path of the keyword service. Returns the reply as GBK text, empty on failure.
std::string post_keyword_form(const SearchContext& context, std::string_view path, std::string_view form_fields);

} // namespace search
