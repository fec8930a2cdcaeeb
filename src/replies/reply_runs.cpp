#include "replies/reply_runs.h"

#include "web/charset.h"

#include <cstddef>
#include <optional>

namespace search {

namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

using Bytes = const unsigned char*;

// U+4E00 to U+9FA5 take three bytes led by 0xE4 to 0xE9. A lead byte is never taken as part of another
// character, so one that starts such a character starts it in every decoding of the text.
std::size_t ideograph_size(Bytes at, Bytes end) {
    if (end - at < 3 || at[0] < 0xE4 || at[0] > 0xE9 || !is_continuation(at[1]) || !is_continuation(at[2]))
        return 0;
    const unsigned code_point = (at[0] & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu);
    return code_point >= 0x4E00 && code_point <= 0x9FA5 ? 3 : 0;
}

std::size_t digit_size(Bytes at, Bytes) {
    return *at >= '0' && *at <= '9' ? 1 : 0;
}

// The well-formed character of two to four bytes that starts at `at`, or 0 for none.
char32_t multibyte_character(Bytes at, Bytes end) {
    const unsigned char lead = at[0];
    const std::ptrdiff_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC2 || lead > 0xF4 || end - at < size)
        return 0;
    char32_t code_point = lead & (0x7F >> size);
    for (std::ptrdiff_t i = 1; i < size; ++i) {
        if (!is_continuation(at[i]))
            return 0;
        code_point = code_point << 6 | (at[i] & 0x3Fu);
    }
    const char32_t smallest = size == 2 ? 0x80 : size == 3 ? 0x800 : 0x10000;
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    return code_point < smallest || surrogate || code_point > 0x10FFFF ? 0 : code_point;
}

// A character that the GBK conversion leaves out would join the runs on either side of it there.
bool left_out_in_gbk(Bytes at, Bytes end) {
    const char32_t character = multibyte_character(at, end);
    return character != 0 && web::gbk_leaves_out(character);
}

template <typename RunSize>
std::optional<std::vector<std::string_view>> runs_of(std::string_view utf8, RunSize run_size) {
    std::vector<std::string_view> runs;
    const auto begin = reinterpret_cast<Bytes>(utf8.data());
    const Bytes end = begin + utf8.size();
    Bytes at = begin;
    while (at < end) {
        if (std::size_t size = run_size(at, end); size > 0) {
            const Bytes start = at;
            do
                at += size;
            while (at < end && (size = run_size(at, end)) > 0);
            runs.push_back(utf8.substr(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(at - start)));
        } else if (*at < 0xC2) { // ASCII, or a byte no character starts with
            ++at;
        } else if (const std::size_t ideograph = ideograph_size(at, end); ideograph > 0) {
            at += ideograph;
        } else if (left_out_in_gbk(at, end)) {
            return std::nullopt;
        } else {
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
        return runs_of(utf8, [](Bytes at, Bytes end) { return ideograph_size(at, end); });
    return runs_of(utf8, [](Bytes at, Bytes end) { return digit_size(at, end); });
}

} // namespace search
