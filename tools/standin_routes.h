#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>

namespace standin {

// Registers the keyword service, the publisher's site and the QQ contact-link service on one server.
// `site_url` is the server's own scheme and host, used in the links of the publisher's pages;
// `cookie_seed` varies the session cookie between runs.
void add_routes(httplib::Server& server, const std::string& site_url, std::uint64_t cookie_seed);

} // namespace standin
