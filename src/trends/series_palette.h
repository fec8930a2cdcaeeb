#pragma once

#include <QString>

#include <array>

namespace trends {

// The colours of the series in order, as "#rrggbb": Okabe and Ito's eight, which readers with any common colour
// blindness tell apart, with their yellow last (faint on white) and before it a dark violet and Paul Tol's dark red,
// chosen to stay apart from the eight under protanopia, deuteranopia and tritanopia alike.
const std::array<QString, 10>& series_palette();

// The colour of series `index`; past the tenth the palette begins again.
QString series_colour(std::size_t index);

} // namespace trends
