#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The byte rules of the core's texts, in one place. A byte of 0x80 or above leads a two-byte GBK character
// and takes the byte after it along; a lead byte at the very end of a text has nothing to take and stands
// alone as a character of one byte. Letter case is ASCII only.
namespace web {

inline bool is_lead_byte(char byte) {
    return static_cast<unsigned char>(byte) >= 0x80;
}

// The length in bytes of the character that begins at `at`.
inline std::size_t character_length(std::string_view text, std::size_t at) {
    return is_lead_byte(text[at]) && at + 1 < text.size() ? 2 : 1;
}

inline char ascii_lower(char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

std::string ascii_lower(std::string_view text);

// Whether `text` begins with `lower_case_prefix`, the ASCII letters of `text` taken without regard to case.
bool starts_with_ignoring_case(std::string_view text, std::string_view lower_case_prefix);

} // namespace web
