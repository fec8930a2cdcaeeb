#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

// A picture as rows of pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // width * height

    Picture(int width, int height) : width(width), height(height), pixels(static_cast<std::size_t>(width * height)) {}
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The picture as PNG file bytes (8-bit RGBA, no interlacing).
std::string encode_png(const Picture& picture);

} // namespace standin
