/*
 * Cuts the two counts out of a reply as text, reads such a text as an int, and weighs one count
 * against the other. The steps are separate: read_keyword_statistics leaves the fields unparsed,
 * and count_from_text makes a number of one.
 */
#include "replies/statistics_reply.h"

#include "web/byte_rules.h"
#include "web/text.h"

#include <climits>
#include <cstdint>

namespace search {

namespace {

// Opens with the quote that closes the biznum value, so it both ends that field and starts the
// next: "biznum":"12","totalnum":"34"} gives 12 and 34.
constexpr std::string_view totalnum_start = "\",\"totalnum\":\"";
constexpr std::string_view totalnum_end = "\"}";
constexpr std::string_view biznum_start = "\"biznum\":\"";

std::string ascii_from_full_width(std::string_view gbk_text) {
    std::string ascii;
    ascii.reserve(gbk_text.size());
    // Steps by whole characters, so a trail byte is never mistaken for a lead byte.
    for (std::size_t i = 0; i < gbk_text.size(); i += web::character_length(gbk_text, i)) {
        if (web::character_length(gbk_text, i) == 1) {
            ascii += gbk_text[i];
            continue;
        }
        const auto lead = static_cast<unsigned char>(gbk_text[i]);
        const auto trail = static_cast<unsigned char>(gbk_text[i + 1]);
        if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
            // Full-width 1 is A3 B1, and B1 - 80 = 31, the ASCII digit 1.
            ascii += static_cast<char>(trail - 0x80);
        } else if (lead == 0xA1 && trail == 0xA1) {
            ascii += ' ';
        } else {
            ascii += gbk_text.substr(i, 2);
        }
    }
    return ascii;
}

bool is_c_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int read_like_atoi(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing on long digit strings. The limit
        // is one past INT_MAX so that -2147483648 is still read exactly.
        if (value > std::int64_t{INT_MAX} + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

std::optional<KeywordStatistics> read_keyword_statistics(std::string_view reply) {
    if (web::find_text(reply, "biznum") == -1)
        return std::nullopt;
    return KeywordStatistics{web::text_between(reply, totalnum_start, totalnum_end),
                             web::text_between(reply, biznum_start, totalnum_start)};
}

int count_from_text(std::string_view gbk_text) {
    return read_like_atoi(ascii_from_full_width(gbk_text));
}

bool holds_opportunity(int total, int biz) {
    // Dividing as doubles lets biz be 0: a positive total then gives infinity, which counts as an
    // opportunity.
    const double ratio = static_cast<double>(total) / static_cast<double>(biz);
    return ratio - opportunity_threshold > ratio_epsilon;
}

} // namespace search
