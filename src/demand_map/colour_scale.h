#pragma once

#include "values/rgb.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace demand_map {

using charts::Rgb;

// A tile without a volume.
Rgb no_data_colour();

// A step of the legend: the volumes from `low` to `high` (both included) and the colour of their middle.
struct LegendStep {
    qint64 low = 0;
    qint64 high = 0;
    Rgb colour;
};

// Volumes from 0 to `largest` onto ColorBrewer's YlGnBu ramp, pale yellow to dark blue: a sequential ramp that
// readers with any common colour blindness still see in order, lightness falling as volume rises. Colours are
// interpolated, so a larger volume is never lighter and a distinct one rarely looks the same.
class ColourScale {
public:
    explicit ColourScale(qint64 largest);

    Rgb colour_of(qint64 volume) const;
    // `count` steps covering 0 to the largest volume, in ascending order; fewer when the volumes are too few to
    // split (one step of 0 to 0 when the largest is 0).
    std::vector<LegendStep> legend(int count = 5) const;

private:
    qint64 largest_;
};

} // namespace demand_map
