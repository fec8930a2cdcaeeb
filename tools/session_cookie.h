#pragma once

#include <cstdint>
#include <string>

namespace standin {

// A Set-Cookie value like the keyword service's: BAIDUID=<32 hex digits>:FG=1; path=/
std::string session_cookie(std::uint64_t seed);

} // namespace standin
