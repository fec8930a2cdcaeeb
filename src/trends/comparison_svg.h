#pragma once

#include "trends/comparison_layout.h"

#include <QByteArray>

namespace trends {

// The comparison as an SVG file in UTF-8, written as text (the Windows build has no Qt SVG), at the picture's size:
// the title (id title), the axes (id axes, each tick a text of class day-tick or value-tick), a group per series
// (id series; class series, data-series its name, one polyline per run of days, a circle for a day alone) and the
// legend (id legend; class entry, data-series, data-hidden). A hidden series has its legend entry and no line.
QByteArray comparison_svg(const ComparisonPicture& picture);

} // namespace trends
