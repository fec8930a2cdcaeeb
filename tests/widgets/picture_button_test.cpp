/*
 * Checks how a picture button loads its picture from encoded bytes and which colour it draws its
 * caption in. The loading test sets a good picture first and then offers bytes that must be
 * refused. The colour test paints the button into an image and counts pixels of exactly one colour
 * for each state.
 */
#include "patience.h"
#include "png_picture.h"
#include "widgets/picture_button.h"

#include <QApplication>
#include <QTest>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(PictureButton, TakesAPictureFromBytesAndKeepsItsPictureForBytesThatAreNone) {
    widgets::PictureButton button;
    ASSERT_TRUE(button.set_picture_bytes(png_picture(Qt::red, {79, 25})));
    EXPECT_EQ(button.picture().size(), QSize(79, 25));
    EXPECT_EQ(button.picture().toImage().pixelColor(10, 10), QColor(Qt::red));

    // The last entry is cut at 30 bytes: the signature and the header chunk of a PNG take 33, so
    // no pixel data is left.
    const std::string not_pictures[] = {"", "GIF89a but no picture", std::string("\x89PNG\r\n\x1a\n", 8),
                                        png_picture(Qt::blue, {4, 4}).substr(0, 30)};
    for (const std::string& bytes : not_pictures) {
        EXPECT_FALSE(button.set_picture_bytes(bytes));
        EXPECT_EQ(button.picture().toImage().pixelColor(10, 10), QColor(Qt::red)) << "the picture before stays";
    }
}

// Counts the pixels of one colour in what the button paints.
int painted_pixels(widgets::PictureButton& button, QColor colour) {
    // Comparison is exact, so blended pixels at the edges of glyphs do not count.
    const QImage image = button.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// The caption is drawn in the colour of the button's state: pointer over it first, then input focus, else normal.
TEST(PictureButton, DrawsItsCaptionInTheColourOfItsState) {
    widgets::PictureButton button;
    button.resize(128, 24);
    // Solid squares give areas of the pure caption colour, which thin strokes might not.
    button.setText(QStringLiteral("■■■■"));
    const QColor normal(200, 0, 0), hover(0, 200, 0), focus(0, 0, 200);
    button.set_caption_colours(normal, hover, focus);
    button.show();

    EXPECT_GT(painted_pixels(button, normal), 0);
    EXPECT_EQ(painted_pixels(button, hover) + painted_pixels(button, focus), 0);

    // Setting the attribute directly gives the hover state without moving a pointer.
    button.setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_GT(painted_pixels(button, hover), 0);
    EXPECT_EQ(painted_pixels(button, normal) + painted_pixels(button, focus), 0);

    button.setAttribute(Qt::WA_UnderMouse, false);
    // Hover has to be cleared first because it outranks focus. Focus needs an active window and
    // may arrive only after events are processed, hence the wait.
    QApplication::setActiveWindow(&button);
    button.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button.hasFocus(); }, patience_ms));
    EXPECT_GT(painted_pixels(button, focus), 0);
    EXPECT_EQ(painted_pixels(button, normal) + painted_pixels(button, hover), 0);
}

} // namespace
