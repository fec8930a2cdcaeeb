#pragma once

#include "demand_map/map_layout.h"

#include <QByteArray>

namespace demand_map {

// The map as an SVG file in UTF-8, written as text (the Windows build has no Qt SVG): a group per tile with its
// square, its name, its volume and its hover text (<title>), the legend and the names that matched no tile, each
// part with an id (tiles, legend, unmatched) and every tile with its division's name in data-region.
QByteArray map_svg(const MapPicture& picture);

} // namespace demand_map
