/*
 * Paints a 40 by 20 box holding a red label into an image and probes single pixels to tell line,
 * background and child apart.
 */
#include "widgets/shape_box.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A bar or frame: one plain pixel of line all round, the background inside, and children drawn within.
TEST(ShapeBox, DrawsAOnePixelPlainFrameAroundWhatItHolds) {
    widgets::ShapeBox box;
    box.resize(40, 20);
    auto* child = new QLabel(&box);
    child->setGeometry(10, 5, 10, 10);
    // A label leaves its palette background unpainted unless this is on.
    child->setAutoFillBackground(true);
    QPalette red = child->palette();
    red.setColor(QPalette::Window, Qt::red);
    child->setPalette(red);
    box.show();

    const QImage image = box.grab().toImage();
    const QColor line = image.pixelColor(0, 10);
    const QColor inside = image.pixelColor(5, 10);
    EXPECT_NE(line, inside);
    // The last column is 39 and the last row 19; (20, 19) probes the middle of the bottom edge.
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19), QPoint(20, 19)})
        EXPECT_EQ(image.pixelColor(corner), line) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixelColor(1, 10), inside) << "the line is one pixel wide";
    // The child covers x 10 to 19 and y 5 to 14, so (15, 10) hits it while (5, 10) above does not.
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::red)) << "the child is drawn inside";
}

} // namespace
