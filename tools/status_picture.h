#pragma once

#include <string>

namespace standin {

inline constexpr int status_picture_width = 79;
inline constexpr int status_picture_height = 25;

// The QQ online-status picture as PNG bytes: a green pill with a white dot and the word ONLINE.
std::string status_picture_png();

} // namespace standin
