#pragma once

#include <QString>

namespace charts {

// A colour of a chart's values: the map's tiles, the graph's nodes.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    // "#rrggbb", as SVG and QColor read it.
    QString name() const;
    bool operator==(const Rgb&) const = default;
};

} // namespace charts
