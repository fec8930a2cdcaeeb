/*
 * Cuts a URL into host, port and path, with defaults for a missing port or path.
 */
#pragma once

#include <string>
#include <string_view>

namespace web {

std::string url_host(std::string_view url, bool keep_port = false);
int url_port(std::string_view url);
std::string url_path(std::string_view url);

} // namespace web
