/*
 * Finds, cuts and encodes pieces of GBK text by byte position. text_between first turns the
 * placeholders in its markers into quotes, then runs find_text twice, the second time from just
 * after the start marker. find_text steps by whole characters, so a marker cannot match from the
 * second byte of a two-byte character.
 */
#include "web/text.h"

#include "web/byte_rules.h"
#include "web/charset.h"

#include <cstddef>

namespace web {

namespace {

// At least marker.size() bytes must be left from `at`; the loop condition in find_text sees to
// that.
bool equal_at(std::string_view text, std::size_t at, std::string_view marker, bool ignore_case) {
    for (std::size_t i = 0; i < marker.size(); ++i) {
        const char a = text[at + i];
        const char b = marker[i];
        if (a != b && !(ignore_case && ascii_lower(a) == ascii_lower(b)))
            return false;
    }
    return true;
}

} // namespace

std::string resolve_quote_placeholders(std::string_view marker) {
    std::string result;
    result.reserve(marker.size());
    std::size_t from = 0;
    for (std::size_t at = marker.find(quote_placeholder); at != std::string_view::npos;
         at = marker.find(quote_placeholder, from)) {
        result.append(marker.substr(from, at - from));
        result.push_back('"');
        from = at + quote_placeholder.size();
    }
    result.append(marker.substr(from));
    return result;
}

int find_text(std::string_view text, std::string_view marker, int start_position, bool ignore_case) {
    const std::size_t begin = start_position < 2 ? 0 : static_cast<std::size_t>(start_position) - 1;
    if (begin >= text.size())
        return -1;
    if (marker.empty())
        return 1;
    for (std::size_t at = begin; text.size() - at >= marker.size();) {
        const bool lead = is_lead_byte(text[at]);
        // A lead byte at the very end has no partner. Stopping here also keeps `at` from passing
        // the end, where the unsigned text.size() - at would wrap to a huge number.
        if (lead && at + 1 == text.size())
            return -1;
        if (equal_at(text, at, marker, ignore_case))
            return static_cast<int>(at + 1);
        at += lead ? 2 : 1;
    }
    return -1;
}

std::string text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker) {
    const std::string start = resolve_quote_placeholders(start_marker);
    const std::string end = resolve_quote_placeholders(end_marker);
    const int start_at = find_text(text, start);
    if (start_at < 0)
        return {};
    // p and q are 1-based: in "a[bc]" with the markers "[" and "]", p is 3 and q is 5, so two
    // bytes are taken from index 2. A miss (-1) and nothing between the markers (q == p) both give
    // the empty text.
    const int p = start_at + static_cast<int>(start.size());
    const int q = find_text(text, end, p);
    if (q <= p)
        return {};
    return std::string(text.substr(static_cast<std::size_t>(p) - 1, static_cast<std::size_t>(q - p)));
}

std::string percent_encode(std::string_view bytes) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        // char may be signed, and a negative value would give a negative index after the shift; as
        // unsigned, 0xE5 splits into 14 and 5 and gives "%E5".
        const auto value = static_cast<unsigned char>(byte);
        result.push_back('%');
        result.push_back(hex_digits[value >> 4]);
        result.push_back(hex_digits[value & 0x0F]);
    }
    return result;
}

std::string url_encode(std::string_view gbk_text) {
    return percent_encode(gbk_to_utf8(gbk_text));
}

} // namespace web
