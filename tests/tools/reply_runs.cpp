/*
 * Splits UTF-8 text into maximal runs of wanted characters. One scan decodes a code point at a
 * time and asks a predicate about it; the two public functions differ in that predicate alone. The
 * runs keep the original bytes of the text.
 */
#include "reply_runs.h"

namespace {

// Length in bytes of the UTF-8 sequence at `text[i]` and its code point; invalid bytes count as one byte.
std::pair<std::size_t, char32_t> decode_at(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xE  ? 3
                               : lead >> 3 == 0x1E ? 4
                                                   : 1;
    // A sequence cut off by the end of the text yields its lead byte as the code. That value lies
    // between 0x80 and 0xFF, so it is neither a digit nor an ideograph and ends a run.
    if (length == 1 || i + length > text.size())
        return {1, lead};
    // The mask leaves the payload bits of the lead byte. For E5 88 9B the length is 3, the mask
    // 0x0F and the start value 5; the next two bytes make it 0x148 and then 0x521B.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return {length, code};
}

template <typename IsPart> std::vector<std::string> runs(std::string_view text, IsPart is_part) {
    std::vector<std::string> found;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        const auto [length, code] = decode_at(text, i);
        if (is_part(code)) {
            current += text.substr(i, length);
        } else if (!current.empty()) {
            found.push_back(current);
            current.clear();
        }
        i += length;
    }
    // A run that reaches the end of the text has no following character to close it.
    if (!current.empty())
        found.push_back(current);
    return found;
}

} // namespace

std::vector<std::string> ideograph_runs(std::string_view utf8) {
    return runs(utf8, [](char32_t code) { return code >= 0x4E00 && code <= 0x9FA5; });
}

std::vector<std::string> digit_runs(std::string_view text) {
    return runs(text, [](char32_t code) { return code >= '0' && code <= '9'; });
}
