#pragma once

#include "web/text_file_decoding.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace web {

// The header cell of a keyword column, as our own exports and most spreadsheets name it.
inline constexpr std::string_view keyword_heading = "关键字";

// The keywords of a keyword list file, as UTF-8: from a text file one a line, from a CSV file (`is_csv`) the
// first cell of each record, quoted as RFC 4180 quotes (a quoted cell may hold commas, "" and line breaks; a
// line break becomes a space, since a keyword is one line).
// Each is trimmed of surrounding white space; blank ones, repeats and a first one that is the heading 关键字
// are skipped; the others keep the file's order. The encoding is decode_text_file's.
std::variant<std::vector<std::string>, TextFileFailure> keywords_from_file_bytes(std::string_view bytes, bool is_csv);

} // namespace web
