#pragma once

#include <string>
#include <string_view>

namespace standin {

// `text` as a JSON string literal, quotes included. UTF-8 bytes pass through unescaped, because the client
// finds the keywords as raw runs of Chinese characters and would miss \u escapes.
std::string json_string(std::string_view text);

} // namespace standin
