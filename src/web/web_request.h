#pragma once

#include <string>
#include <string_view>

namespace web {

// Posts a form and returns the final reply's body as GBK text (converted when the reply says it is UTF-8),
// cut at its first zero byte; the empty text on every failure. Blocks until the reply is in. All calls in the
// process share one cookie store and one connection cache.
std::string WebRequest(std::string_view url, std::string_view body_text);

} // namespace web
