#include "widgets/app_icon.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Pixels that differ by more than a little antialiasing, counted over the whole picture.
int differing_pixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) +
                    std::abs(p.alpha() - q.alpha()) >
                48)
                ++differing;
        }
    return differing;
}

// The PNGs stand in for the drawing where the SVG icon engine is missing: every size the .ico and the icon theme
// take must be there and show the drawing.
TEST(AppIcon, TheRenderedPngsHoldEverySizeAndShowTheDrawing) {
    const QIcon rendered = widgets::rendered_app_icon();
    const QList<QSize> expected = {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    QList<QSize> sizes = rendered.availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, expected);

    for (const QSize size : expected) {
        const QImage png = rendered.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn = widgets::app_icon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), size);
        ASSERT_EQ(drawn.size(), size);
        EXPECT_LE(differing_pixels(png, drawn), size.width() * size.height() / 50) << size.width() << " px";
        EXPECT_GT(png.pixelColor(size.width() / 2, size.height() / 2).alpha(), 0) << size.width() << " px";
    }
}

} // namespace
