// Run at the screen's own ratio and, through ctest, at QT_SCALE_FACTOR 1.25, 1.5 and 2.
#include "widgets/picture_box.h"
#include "widgets/picture_button.h"
#include "window_fixture.h"

#include <QImage>

namespace {

class HighDpiTest : public WindowTest {
protected:
    void SetUp() override {
        window->show();
        ratio = window->devicePixelRatioF();
        // Makes sure the requested scale took effect: 1.5 in the variable must give a ratio of
        // 1.5, and an unset variable counts as 1. A failure here skips the test body.
        ASSERT_DOUBLE_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    }

    // A picture drawn for this ratio has as many device pixels as its logical size asks for.
    void expect_drawn_at_ratio(const QPixmap& picture, QSize logical_size) const {
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
        // toSize() rounds to the nearest whole pixel: 79 x 25 at 1.25 is 98.75 x 31.25, so the
        // picture must have 99 x 31 pixels.
        EXPECT_EQ(picture.size(), (QSizeF(logical_size) * ratio).toSize());
    }

    qreal ratio = 1;
};

// size() is in logical pixels, so the same numbers hold at each ratio.
TEST_F(HighDpiTest, WindowKeepsItsDesignSizeInLogicalPixels) {
    EXPECT_EQ(window->size(), QSize(959, 593));
}

TEST_F(HighDpiTest, DrawnPicturesAreDrawnAtTheDevicePixelRatio) {
    for (const char* name : {"图片框1", "图片框2", "图片框3", "图片框4"}) {
        SCOPED_TRACE(name);
        expect_drawn_at_ratio(control<widgets::PictureBox>(name)->pixmap(), QSize(11, 11));
    }
    expect_drawn_at_ratio(control<widgets::PictureButton>("超级按钮_客服QQ1")->picture(), QSize(79, 25));
    expect_drawn_at_ratio(control<widgets::PictureButton>("超级按钮_客服QQ2")->picture(), QSize(79, 25));
    expect_drawn_at_ratio(control<widgets::PictureButton>("超级按钮_联系我们")->picture(), QSize(20, 20));
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        expect_drawn_at_ratio(window->windowIcon().pixmap(QSize(size, size), ratio), QSize(size, size));
    }
}

TEST_F(HighDpiTest, PictureButtonShowsItsPictureUnscaledAtItsDesignPlace) {
    auto* button = control<widgets::PictureButton>("超级按钮_客服QQ1");
    // Both images get the same unpremultiplied format, so that their pixel values can be compared
    // directly.
    const QImage picture = button->picture().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), picture.size());
    // Counts differences in fully opaque pixels alone, because translucent ones blend with what
    // lies behind them when the button is grabbed.
    int differing = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255 && picture.pixel(x, y) != shown.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace
