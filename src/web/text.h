#pragma once

#include <string>
#include <string_view>

// Text operations on GBK byte strings: a byte of 0x80 or above leads a two-byte character, positions are
// 1-based byte positions, and nothing ever fails loudly: a miss gives -1 or the empty text.
namespace web {

// The quote placeholder: "#引号" in GBK, standing for one double-quote character inside marker texts.
inline constexpr std::string_view quote_placeholder = "#\xD2\xFD\xBA\xC5";
// A marker with every quote placeholder in it replaced by a double-quote character.
std::string resolve_quote_placeholders(std::string_view marker);

int find_text(std::string_view text, std::string_view marker, int start_position = 0, bool ignore_case = false);
std::string text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker);

// Every byte as "%XX" with upper-case hex digits, ASCII included.
std::string percent_encode(std::string_view bytes);
// percent_encode of the UTF-8 form of a GBK text.
std::string url_encode(std::string_view gbk_text);

} // namespace web
