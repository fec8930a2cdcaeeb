#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading the keyword service's statistics reply: the two counts and the business-opportunity verdict.
namespace search {

struct KeywordStatistics {
    std::string totalnum; // searches yesterday, as cut from the reply
    std::string biznum;   // searches with an explicit demand, as cut from the reply
};

// Nothing when the reply lacks "biznum" (letter case counts); otherwise the two field texts, either possibly
// empty when the record is not in the expected shape.
std::optional<KeywordStatistics> read_keyword_statistics(std::string_view reply);

// Full-width ASCII forms become ASCII, then the number is read the way C's atoi reads it. Out-of-range values
// saturate at the 32-bit limits.
int count_from_text(std::string_view gbk_text);

inline constexpr double opportunity_threshold = 0.9;
inline constexpr double ratio_epsilon = 1e-7;

// Whether total / biz exceeds the threshold by more than the margin; a not-a-number ratio is no opportunity.
bool holds_opportunity(int total, int biz);

} // namespace search
