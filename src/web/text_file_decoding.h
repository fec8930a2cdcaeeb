#pragma once

#include <string>
#include <string_view>
#include <variant>

// Reading a text file of unknown encoding, as users' editors and spreadsheets write them on Chinese Windows.
namespace web {

enum class TextFileFailure {
    not_text,    // NUL characters: a binary file, not text
    undecodable, // bytes that none of the encodings accepts
};

// The file's text as UTF-8, its byte-order mark removed. UTF-16 (LE or BE) and UTF-8 are recognised by their
// byte-order mark; without one, a file that is valid UTF-8 throughout is UTF-8, any other GB18030 (the
// superset of GBK that Notepad and Excel write as "ANSI").
std::variant<std::string, TextFileFailure> decode_text_file(std::string_view bytes);

} // namespace web
