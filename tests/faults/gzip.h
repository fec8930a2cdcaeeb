#pragma once

#include <string>
#include <string_view>

// `bytes` compressed in the gzip format.
std::string gzip(std::string_view bytes);
