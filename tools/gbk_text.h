#pragma once

#include <string>
#include <string_view>

namespace standin {

// UTF-8 to GBK (code page 936) bytes; a character GBK lacks becomes "?".
std::string utf8_to_gbk(std::string_view utf8);

} // namespace standin
