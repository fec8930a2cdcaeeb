#pragma once

#include <string>
#include <string_view>

namespace standin {

// The UTF-8 page that the chat address opens: "QQ chat with <uin>", the number shown as text.
std::string chat_page(std::string_view uin);

} // namespace standin
