/*
 * Checks how keyword statistics are read from arbitrary bytes. Both texts taken from a reply that
 * parses must occur in it, and their counts then go through the opportunity rule. The number
 * reader is also compared with strtoll wherever its text is plain ASCII.
 */
#include "fuzz_check.h"
#include "replies/statistics_reply.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_ascii(std::string_view text) {
    // Without the cast, a byte of 0x80 or above is negative where char is signed and would pass as
    // ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// For plain ASCII the C library reads the same number; strtoll saturates at its own limits, then at int's.
int count_by_strtoll(const std::string& text) {
    // c_str() makes the reading end at the first NUL, and text that starts with no number gives 0.
    // "99999999999" fits a long long and is clamped to 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void check_count(std::string_view text) {
    const int count = search::count_from_text(text);
    if (is_ascii(text))
        fuzz_check(count == count_by_strtoll(std::string(text)), "count_from_text reads ASCII as atoi does");
}

void check_reply(std::string_view reply) {
    const std::optional<search::KeywordStatistics> statistics = search::read_keyword_statistics(reply);
    if (!statistics)
        return;
    fuzz_check(reply.find("biznum") != std::string_view::npos, "a reply with statistics names biznum");
    fuzz_check(reply.find(statistics->totalnum) != std::string_view::npos, "totalnum is cut from the reply");
    fuzz_check(reply.find(statistics->biznum) != std::string_view::npos, "biznum is cut from the reply");
    const int total = search::count_from_text(statistics->totalnum);
    const int biz = search::count_from_text(statistics->biznum);
    check_count(statistics->totalnum);
    check_count(statistics->biznum);
    const bool opportunity = search::holds_opportunity(total, biz);
    // At biz 0 the expected answer depends on the total's sign alone: 5 must be an opportunity, 0
    // and -5 must not.
    if (biz == 0)
        fuzz_check(opportunity == (total > 0), "over zero only a positive total is an opportunity");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    check_reply(reply);
    // Reaches the number reader even when the input does not parse as a reply.
    check_count(reply);
    return 0;
}
