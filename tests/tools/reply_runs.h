#pragma once

#include <string>
#include <string_view>
#include <vector>

// What the client takes out of a UTF-8 reply: maximal runs of ideographs U+4E00..U+9FA5, or of ASCII digits.
std::vector<std::string> ideograph_runs(std::string_view utf8);
std::vector<std::string> digit_runs(std::string_view text);
