#include "fuzz_check.h"
#include "web/regex_matcher.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The patterns the program runs: ideograph runs (both spellings), digit runs, and the one collect_between
// builds from the latest-software page's entry markers.
constexpr std::string_view ideographs_upper = R"([\u4E00-\u9FA5]+)";
constexpr std::string_view ideographs_lower = R"([\u4e00-\u9fa5]+)";
constexpr std::string_view digits = R"(\d+)";
constexpr std::string_view entry_pattern = R"(<h3><a target="_blank" href="([\s\S]*?)<)";

// A pattern from the input stands before the first NUL; longer ones are not tried, to keep runs fast.
constexpr std::size_t max_pattern_size = 64;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Every index outside 1..count, and every group beyond the pattern's, gives the empty text.
void check_out_of_range(const web::RegexMatcher& matcher, std::size_t groups) {
    const int count = matcher.match_count();
    for (const int index : {INT_MIN, -1, 0, count + 1, INT_MAX}) {
        fuzz_check(matcher.match_text(index).empty(), "match_text out of range is empty");
        fuzz_check(matcher.submatch_text(index, 1).empty(), "submatch_text of a missing match is empty");
    }
    for (int n = 1; n <= count; ++n) {
        for (const int group : {INT_MIN, -1, 0, static_cast<int>(groups) + 1, INT_MAX})
            fuzz_check(matcher.submatch_text(n, group).empty(), "submatch_text of a missing group is empty");
    }
}

void check_ideographs(std::string_view pattern, std::string_view subject) {
    web::RegexMatcher matcher;
    fuzz_check(matcher.execute(pattern, subject), "the ideograph pattern runs");
    for (int n = 1; n <= matcher.match_count(); ++n) {
        const std::string run = matcher.match_text(n);
        // Every ideograph of the range is in GBK: two bytes, the first one 0x81 or above.
        fuzz_check(!run.empty() && run.size() % 2 == 0, "an ideograph run is whole two-byte characters");
        for (std::size_t i = 0; i < run.size(); i += 2)
            fuzz_check(static_cast<unsigned char>(run[i]) >= 0x81, "an ideograph starts with a lead byte");
    }
    check_out_of_range(matcher, 0);
}

void check_digits(std::string_view subject) {
    web::RegexMatcher matcher;
    fuzz_check(matcher.execute(digits, subject), "the digit pattern runs");
    std::size_t digits_found = 0;
    for (int n = 1; n <= matcher.match_count(); ++n) {
        const std::string run = matcher.match_text(n);
        fuzz_check(!run.empty() && std::all_of(run.begin(), run.end(), is_digit), "a digit run is ASCII digits");
        digits_found += run.size();
    }
    fuzz_check(digits_found <= static_cast<std::size_t>(std::count_if(subject.begin(), subject.end(), is_digit)),
               "digit runs come from the subject's digits");
    check_out_of_range(matcher, 0);
}

void check_entries(std::string_view subject) {
    web::RegexMatcher matcher;
    fuzz_check(matcher.execute(entry_pattern, subject), "the entry pattern runs");
    for (int n = 1; n <= matcher.match_count(); ++n) {
        // The lazy group stops at the first "<"; a GBK trail byte is never 0x3C, so no byte of it is "<".
        fuzz_check(matcher.submatch_text(n, 1).find('<') == std::string::npos, "an entry holds no <");
    }
    check_out_of_range(matcher, 1);
}

void check_any_pattern(std::string_view pattern, std::string_view subject) {
    web::RegexMatcher matcher;
    if (!matcher.execute(pattern, subject))
        fuzz_check(matcher.match_count() == 0, "a rejected pattern leaves no matches");
    for (int n = 1; n <= matcher.match_count(); ++n) {
        matcher.match_text(n);
        for (int group = 1; group <= 3; ++group)
            matcher.submatch_text(n, group);
    }
    check_out_of_range(matcher, max_pattern_size); // no pattern of that length has more groups
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_ideographs(ideographs_upper, input);
    check_ideographs(ideographs_lower, input);
    check_digits(input);
    check_entries(input);

    const std::size_t nul = input.find('\0');
    if (nul != std::string_view::npos && nul <= max_pattern_size)
        check_any_pattern(input.substr(0, nul), input.substr(nul + 1));
    return 0;
}
