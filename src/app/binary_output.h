#pragma once

#include <cstdio>

namespace app {

// Lets the bytes written to `stream` through unchanged: Windows would otherwise write CR LF for every LF.
void set_binary_mode(std::FILE* stream);

} // namespace app
