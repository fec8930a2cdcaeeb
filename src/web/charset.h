#pragma once

#include <string>
#include <string_view>

// The one place where GBK meets Unicode. GBK is code page 936 as ICU's "windows-936-2000" has it.
namespace web {

// Decodes UTF-8 and encodes GBK: "?" for every character GBK lacks, and the result ends at the first NUL.
std::string utf8_to_gbk(std::string_view utf8);

// The same conversion without the NUL cut, for texts that never carried one (regex results, widget texts).
std::string utf8_to_gbk_all(std::string_view utf8);

// Whether utf8_to_gbk leaves a character out altogether instead of writing it or "?": ICU does so for the
// default-ignorable characters that GBK lacks (variation selectors, zero-width spaces and the like).
bool gbk_leaves_out(char32_t code_point);

// Decodes GBK and encodes UTF-8; bytes that are not valid GBK become U+FFFD.
std::string gbk_to_utf8(std::string_view gbk);

} // namespace web
