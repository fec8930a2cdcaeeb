/*
 * Writes a picture as a PNG held in memory. The rows are laid out as raw bytes, compressed with
 * zlib and wrapped in chunks, which follow the signature in the order header, data, end.
 */
#include "png_encoder.h"

#include <zlib.h>

#include <string_view>

namespace standin {
namespace {

// Most significant byte first, as PNG requires: 79 becomes 00 00 00 4F.
void append_u32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void append_chunk(std::string& out, std::string_view type, std::string_view data) {
    // The length counts the data alone, while the checksum below covers the type as well.
    append_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + std::string(data);
    out += typed;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    append_u32(out, static_cast<std::uint32_t>(crc));
}

std::string header_data(const Picture& picture) {
    std::string data;
    append_u32(data, static_cast<std::uint32_t>(picture.width));
    append_u32(data, static_cast<std::uint32_t>(picture.height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    data += std::string("\x08\x06\x00\x00\x00", 5); // depth 8, RGBA, deflate, adaptive filtering, no interlace
    return data;
}

// Each row starts with filter type 0 (none).
std::string raw_rows(const Picture& picture) {
    std::string rows;
    for (int y = 0; y < picture.height; ++y) {
        rows += '\0';
        for (int x = 0; x < picture.width; ++x) {
            // Pixels lie row by row, so the picture must hold width * height of them. In a picture
            // 3 wide, x = 1, y = 2 is entry 7.
            const Rgba& pixel = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            rows += {static_cast<char>(pixel.red), static_cast<char>(pixel.green), static_cast<char>(pixel.blue),
                     static_cast<char>(pixel.alpha)};
        }
    }
    return rows;
}

std::string deflate(const std::string& raw) {
    // An upper bound for the output. compress2 replaces it with the size really used, and the
    // string is then cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

std::string encode_png(const Picture& picture) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    append_chunk(png, "IHDR", header_data(picture));
    append_chunk(png, "IDAT", deflate(raw_rows(picture)));
    append_chunk(png, "IEND", "");
    return png;
}

} // namespace standin
