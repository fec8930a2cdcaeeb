#pragma once

#include "trends/comparison_layout.h"

#include <QImage>

class QPainter;

namespace history {

// The comparison as the widget, the PNG and the SVG show it (the same picture: what is exported is what is seen).
void paint_comparison(QPainter& painter, const trends::ComparisonPicture& picture);

// The picture at twice its size in pixels, for a PNG that stays sharp when zoomed or printed.
QImage comparison_image(const trends::ComparisonPicture& picture);

} // namespace history
