#pragma once

#include <string>
#include <string_view>

namespace web {

// A plain HTTP/1.0 GET: the whole body whatever the status, or empty bytes when no connection can be made or
// the request cannot be sent. Asks for any type, bypasses caches, sends no body.
std::string fetch_bytes(std::string_view address);

} // namespace web
