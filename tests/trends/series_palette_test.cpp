/*
 * Checks the chart palette by calculation: a colour name is split into channels, made linear,
 * passed through a matrix for one kind of vision and then compared with the others by distance.
 * Normal vision takes the same path with an identity matrix, so one threshold serves all four.
 */
#include "trends/series_palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

struct Rgb {
    double r, g, b;
};

// Reads "#RRGGBB" at offsets 1, 3 and 5; "80" gives 128 / 255, about 0.502. A part that is not hex
// reads as 0, so a bad name has to be caught by is_colour.
Rgb rgb_of(const QString& name) {
    const auto channel = [&name](int at) { return double(name.mid(at, 2).toInt(nullptr, 16)) / 255; };
    return {channel(1), channel(3), channel(5)};
}

bool is_colour(const QString& name) {
    bool ok = false;
    name.mid(1).toUInt(&ok, 16);
    return name.size() == 7 && name.startsWith(u'#') && ok;
}

// Undoes the sRGB transfer curve, because the matrices and the luminance weights apply to linear
// light; 0.5 becomes about 0.214.
double linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Machado, Oliveira and Fernandes' matrices for full protanopia, deuteranopia and tritanopia, on linear RGB.
using Matrix = std::array<std::array<double, 3>, 3>;
const std::array<Matrix, 3> deficiencies{{
    {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
}};

// Results may leave the range 0 to 1, since some factors are negative. They are not clamped, as
// they serve for measuring and not for display.
Rgb seen(const Rgb& colour, const Matrix& m) {
    const double r = linear(colour.r), g = linear(colour.g), b = linear(colour.b);
    return {m[0][0] * r + m[0][1] * g + m[0][2] * b, m[1][0] * r + m[1][1] * g + m[1][2] * b,
            m[2][0] * r + m[2][1] * g + m[2][2] * b};
}

double distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Every two colours differ for a reader with normal vision and with each of the three full colour blindnesses,
// and none is too pale to see as a line on white.
TEST(SeriesPaletteTest, TenColoursEveryReaderTellsApart) {
    const auto& palette = trends::series_palette();
    ASSERT_EQ(palette.size(), 10u);
    const Matrix normal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        ASSERT_TRUE(is_colour(palette[i])) << palette[i].toStdString();
        const Rgb own = seen(rgb_of(palette[i]), normal);
        EXPECT_LT(0.2126 * own.r + 0.7152 * own.g + 0.0722 * own.b, 0.85) << palette[i].toStdString();
        // Starting at i + 1 takes each pair once: 45 pairs under four kinds of vision.
        for (std::size_t j = i + 1; j < palette.size(); ++j)
            for (const Matrix& vision : {normal, deficiencies[0], deficiencies[1], deficiencies[2]})
                EXPECT_GT(distance(seen(rgb_of(palette[i]), vision), seen(rgb_of(palette[j]), vision)), 0.08)
                    << palette[i].toStdString() << " " << palette[j].toStdString();
    }
    // Index 10 is one past the last colour and wraps round to the first.
    EXPECT_EQ(trends::series_colour(10), palette[0]);
}

} // namespace
