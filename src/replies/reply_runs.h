#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace search {

// What the keyword lists are filled with: runs of the common Chinese ideographs, or runs of ASCII digits.
enum class RunKind { ideographs, digits };

// The patterns that find them in a reply's GBK text.
inline constexpr std::string_view ideograph_runs = R"([\u4E00-\u9FA5]+)";
inline constexpr std::string_view digit_runs = R"(\d+)";
std::string_view run_pattern(RunKind kind);

// The same runs found straight on the bytes of a reply that came as UTF-8, each a span of `utf8`. They are the
// runs the pattern finds in the reply's GBK form: every ideograph of the range is in GBK, and what turns into
// "?" there (a character GBK lacks, a byte that is not UTF-8) ends a run here too. None when the reply holds
// a character that the conversion leaves out without a trace: only the GBK form shows what that joins.
std::optional<std::vector<std::string_view>> utf8_runs(std::string_view utf8, RunKind kind);

} // namespace search
