#include "search/reply_runs.h"

#include "web/charset.h"

#include <cstddef>
#include <optional>

namespace search {

namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

unsigned char byte_at(std::string_view utf8, std::size_t at) {
    return static_cast<unsigned char>(utf8[at]);
}

// U+4E00 to U+9FA5 take three bytes led by 0xE4 to 0xE9. A lead byte is never taken as part of another
// character, so one that starts such a character starts it in every decoding of the text.
std::size_t ideograph_size(std::string_view utf8, std::size_t at) {
    if (utf8.size() - at < 3)
        return 0;
    const unsigned char lead = byte_at(utf8, at);
    const unsigned char second = byte_at(utf8, at + 1);
    const unsigned char third = byte_at(utf8, at + 2);
    if (lead < 0xE4 || lead > 0xE9 || !is_continuation(second) || !is_continuation(third))
        return 0;
    const unsigned code_point = (lead & 0x0Fu) << 12 | (second & 0x3Fu) << 6 | (third & 0x3Fu);
    return code_point >= 0x4E00 && code_point <= 0x9FA5 ? 3 : 0;
}

std::size_t digit_size(std::string_view utf8, std::size_t at) {
    return byte_at(utf8, at) >= '0' && byte_at(utf8, at) <= '9' ? 1 : 0;
}

// The well-formed character of two to four bytes that starts at `at`, or 0 for none.
char32_t multibyte_character(std::string_view utf8, std::size_t at) {
    const unsigned char lead = byte_at(utf8, at);
    const std::size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || utf8.size() - at < size)
        return 0;
    char32_t code_point = lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if (!is_continuation(byte_at(utf8, at + i)))
            return 0;
        code_point = code_point << 6 | (byte_at(utf8, at + i) & 0x3Fu);
    }
    const char32_t smallest = size == 2 ? 0x80 : size == 3 ? 0x800 : 0x10000;
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return code_point < smallest || surrogate || code_point > 0x10FFFF ? 0 : code_point;
}

// A character that the GBK conversion leaves out would join the runs on either side of it there.
bool left_out_in_gbk(std::string_view utf8, std::size_t at) {
    const char32_t character = multibyte_character(utf8, at);
    return character != 0 && web::gbk_leaves_out(character);
}

template <typename RunSize>
std::optional<std::vector<std::string_view>> runs_of(std::string_view utf8, RunSize run_size) {
    std::vector<std::string_view> runs;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t start = at;
        while (at < utf8.size()) {
            const std::size_t size = run_size(utf8, at);
            if (size == 0)
                break;
            at += size;
        }
        if (at > start) {
            runs.push_back(utf8.substr(start, at - start));
        } else if (const std::size_t size = ideograph_size(utf8, at); size > 0) {
            at += size;
        } else {
            if (byte_at(utf8, at) >= 0xC2 && left_out_in_gbk(utf8, at))
                return std::nullopt;
            ++at;
        }
    }
    return runs;
}

} // namespace

std::string_view run_pattern(RunKind kind) {
    return kind == RunKind::ideographs ? ideograph_runs : digit_runs;
}

// The lambdas let the compiler inline the test of each byte into the loop.
std::optional<std::vector<std::string_view>> utf8_runs(std::string_view utf8, RunKind kind) {
    if (kind == RunKind::ideographs)
        return runs_of(utf8, [](std::string_view text, std::size_t at) { return ideograph_size(text, at); });
    return runs_of(utf8, [](std::string_view text, std::size_t at) { return digit_size(text, at); });
}

} // namespace search
