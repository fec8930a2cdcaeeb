#include "trends/series_palette.h"

namespace trends {

const std::array<QString, 10>& series_palette() {
    static const std::array<QString, 10> palette{
        QStringLiteral("#0072b2"), // blue
        QStringLiteral("#d55e00"), // vermillion
        QStringLiteral("#009e73"), // bluish green
        QStringLiteral("#cc79a7"), // reddish purple
        QStringLiteral("#e69f00"), // orange
        QStringLiteral("#56b4e9"), // sky blue
        QStringLiteral("#000000"), // black
        QStringLiteral("#5d3a9b"), // a dark violet
        QStringLiteral("#994455"), // Tol's dark red
        QStringLiteral("#f0e442"), // yellow
    };
    return palette;
}

QString series_colour(std::size_t index) {
    return series_palette()[index % series_palette().size()];
}

} // namespace trends
