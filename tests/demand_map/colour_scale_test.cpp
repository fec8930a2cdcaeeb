/*
 * Orders shades by reducing each colour to one integer lightness, then checks that a ColourScale
 * built from the largest volume darkens as volumes rise. Volumes outside zero to the largest take
 * the colour of the nearer end, and the legend cuts the same range into steps.
 */
#include "demand_map/colour_scale.h"

#include <gtest/gtest.h>

namespace {

using demand_map::ColourScale;
using demand_map::LegendStep;
using demand_map::Rgb;

// The weights add up to 1000, which keeps the sum an integer from 0 to 255000: #ffffd9 gives
// 250668 and #081d58 gives 29447.
int lightness(const Rgb& colour) {
    return colour.red * 299 + colour.green * 587 + colour.blue * 114;
}

TEST(ColourScaleTest, LargerVolumesAreNeverLighter) {
    for (const qint64 largest : {qint64(1), qint64(7), qint64(100), qint64(123456), qint64(1) << 60}) {
        const ColourScale scale(largest);
        int last = lightness(scale.colour_of(0));
        for (int step = 1; step <= 100; ++step) {
            // Working in double keeps 2^60 * 100 from overflowing qint64. The cast truncates, so
            // with a largest of 7 steps 1 to 14 all ask for volume 0, and neighbours may be equal.
            const int now = lightness(scale.colour_of(qint64(double(largest) * step / 100)));
            EXPECT_LE(now, last) << largest << " at " << step;
            last = now;
        }
        EXPECT_LT(lightness(scale.colour_of(largest)), lightness(scale.colour_of(0))) << largest;
    }
}

TEST(ColourScaleTest, TheRampRunsFromPaleYellowToDarkBlue) {
    const ColourScale scale(1000);
    EXPECT_EQ(scale.colour_of(0).name(), QStringLiteral("#ffffd9"));
    EXPECT_EQ(scale.colour_of(1000).name(), QStringLiteral("#081d58"));
    EXPECT_EQ(scale.colour_of(5000), scale.colour_of(1000));
    EXPECT_EQ(scale.colour_of(-5), scale.colour_of(0));
    EXPECT_EQ(ColourScale(0).colour_of(0), scale.colour_of(0));
    EXPECT_NE(demand_map::no_data_colour(), scale.colour_of(0));
}

TEST(ColourScaleTest, TheLegendCoversEveryVolumeInAscendingSteps) {
    // Both bounds are inclusive and a step starts one above the previous one. A small range gives
    // fewer steps than asked for: 3 in five steps gives 0-1, 2 and 3. A count of 0 still gives one
    // step.
    const struct {
        qint64 largest;
        int count;
        std::vector<std::pair<qint64, qint64>> steps;
    } cases[] = {
        {100, 5, {{0, 20}, {21, 40}, {41, 60}, {61, 80}, {81, 100}}},
        {10, 5, {{0, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}}},
        {3, 5, {{0, 1}, {2, 2}, {3, 3}}},
        {1, 5, {{0, 1}}},
        {0, 5, {{0, 0}}},
        {100, 0, {{0, 100}}},
    };
    for (const auto& c : cases) {
        const std::vector<LegendStep> legend = ColourScale(c.largest).legend(c.count);
        std::vector<std::pair<qint64, qint64>> steps;
        for (const LegendStep& step : legend)
            steps.push_back({step.low, step.high});
        EXPECT_EQ(steps, c.steps) << c.largest << "/" << c.count;
        for (std::size_t i = 1; i < legend.size(); ++i)
            EXPECT_LT(lightness(legend[i].colour), lightness(legend[i - 1].colour)) << c.largest;
    }
}

} // namespace
