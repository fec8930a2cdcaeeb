#pragma once

#include <QRectF>
#include <QString>

namespace qtext {

// A length or coordinate as the SVG writers put it: to a tenth of a pixel.
QString svg_number(qreal value);

// The start of a drawing of `view` as the SVG writers make it: the XML declaration, the <svg> element (its size and
// viewBox those of `view`, the face, `font_size` and ink every text inherits) and a white background over `view`,
// each on a line of its own.
QString svg_opening(const QRectF& view, qreal font_size);

} // namespace qtext
