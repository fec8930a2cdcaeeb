/*
 * Draws the online-status button pixel by pixel and returns it as PNG bytes. The pill has to be
 * painted first, because the dot and the word overwrite its fill. All drawing goes through
 * unchecked pixel access, so the coordinates chosen at the end must keep every shape inside the
 * picture. Pixels outside the pill keep their zero alpha and stay transparent.
 */
#include "status_picture.h"

#include "png_encoder.h"

#include <array>
#include <string_view>

namespace standin {
namespace {

constexpr Rgba fill{46, 184, 77, 255};
constexpr Rgba border{24, 128, 50, 255};
constexpr Rgba white{255, 255, 255, 255};

// 5 x 7 glyphs of the letters of ONLINE, '#' for a lit pixel.
using Glyph = std::array<std::string_view, 7>;
constexpr Glyph glyph_o = {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
constexpr Glyph glyph_n = {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"};
constexpr Glyph glyph_l = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
constexpr Glyph glyph_i = {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."};
constexpr Glyph glyph_e = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
// Pointers let the letter N appear twice while its glyph is stored once.
constexpr std::array<const Glyph*, 6> online = {&glyph_o, &glyph_n, &glyph_l, &glyph_i, &glyph_n, &glyph_e};

// Comparing squared distances keeps the test in whole numbers, without a square root.
bool inside_circle(int x, int y, int cx, int cy, int radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A pill is a rectangle with half-circle ends; `inset` shrinks it evenly.
bool inside_pill(int x, int y, int width, int height, int inset) {
    // For 79 x 25 and inset 0 the radius is 12 and the cap centres lie at x = 12 and x = 66. Inset
    // 1 shortens the radius to 11 but leaves the centres where they are, which makes the border
    // equally thick all round.
    const int radius = height / 2 - inset;
    const int cy = height / 2;
    const int left = radius + inset;
    const int right = width - 1 - radius - inset;
    if (x >= left && x <= right)
        return y >= inset && y <= height - 1 - inset;
    return inside_circle(x, y, x < left ? left : right, cy, radius);
}

void draw_pill(Picture& picture) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The inner pill is tested first because the outer one contains it; the border is what
            // only the outer one covers.
            if (inside_pill(x, y, picture.width, picture.height, 1))
                picture.at(x, y) = fill;
            else if (inside_pill(x, y, picture.width, picture.height, 0))
                picture.at(x, y) = border;
        }
}

// The whole square from centre minus radius to centre plus radius must lie in the picture.
void draw_dot(Picture& picture, int cx, int cy, int radius) {
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (inside_circle(x, y, cx, cy, radius))
                picture.at(x, y) = white;
}

void draw_word(Picture& picture, int left, int top) {
    for (const Glyph* glyph : online) {
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if ((*glyph)[row][column] == '#')
                    picture.at(left + column, top + row) = white;
        // Five glyph columns and one blank column. Starting at 28, the sixth letter begins at 58
        // and ends at 62, before the right cap starts after 66.
        left += 6;
    }
}

} // namespace

std::string status_picture_png() {
    Picture picture(status_picture_width, status_picture_height);
    draw_pill(picture);
    draw_dot(picture, 15, status_picture_height / 2, 5);
    // Halving the height left over by the 7 glyph rows centres the word: (25 - 7) / 2 puts it on
    // rows 9 to 15.
    draw_word(picture, 28, (status_picture_height - 7) / 2);
    return encode_png(picture);
}

} // namespace standin
