/*
 * Turns a volume into a colour by its share of the largest volume, and cuts the same range into
 * legend steps. Tiles and legend both go through colour_of, so a swatch matches a tile of the same
 * volume.
 */
#include "demand_map/colour_scale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace demand_map {

namespace {

// ColorBrewer's 9-class YlGnBu.
constexpr std::array<Rgb, 9> ramp{{{255, 255, 217},
                                   {237, 248, 177},
                                   {199, 233, 180},
                                   {127, 205, 187},
                                   {65, 182, 196},
                                   {29, 145, 192},
                                   {34, 94, 168},
                                   {37, 52, 148},
                                   {8, 29, 88}}};

int between(int a, int b, double t) {
    return int(std::lround(a + (b - a) * t));
}

// The ramp at `t` from 0 to 1.
Rgb ramp_at(double t) {
    const double at = std::clamp(t, 0.0, 1.0) * double(ramp.size() - 1);
    // At t = 1 `at` is 8; capping `below` at 7 keeps `below + 1` inside the ramp, and `within` = 1
    // then gives exactly the last colour.
    const std::size_t below = std::min(std::size_t(at), ramp.size() - 2);
    const double within = at - double(below);
    const Rgb& low = ramp[below];
    const Rgb& high = ramp[below + 1];
    return {between(low.red, high.red, within), between(low.green, high.green, within),
            between(low.blue, high.blue, within)};
}

} // namespace

Rgb no_data_colour() {
    return {224, 224, 224};
}

ColourScale::ColourScale(qint64 largest) : largest_(std::max<qint64>(0, largest)) {}

Rgb ColourScale::colour_of(qint64 volume) const {
    // Avoids dividing zero by zero below.
    if (largest_ == 0)
        return ramp_at(0);
    return ramp_at(double(std::clamp<qint64>(volume, 0, largest_)) / double(largest_));
}

std::vector<LegendStep> ColourScale::legend(int count) const {
    // With no more steps than the largest volume, no step comes out empty: a largest of 3 with 5
    // asked gives 0–1, 2–2 and 3–3.
    const qint64 steps = std::clamp<qint64>(count, 1, std::max<qint64>(1, largest_));
    std::vector<LegendStep> legend;
    qint64 low = 0;
    for (qint64 step = 1; step <= steps; ++step) {
        // Multiplied last in floating point: a product of two large volumes would overflow.
        const qint64 high = step == steps ? largest_ : qint64(double(largest_) * double(step) / double(steps));
        legend.push_back({low, high, colour_of(low + (high - low) / 2)});
        low = high + 1;
    }
    return legend;
}

} // namespace demand_map
