/*
 * Decodes the generated PNG data with Qt, an independent reader, and checks size and single
 * pixels. A mistake in the encoder therefore cannot be hidden by a matching mistake in a decoder
 * of its own.
 */
#include "png_encoder.h"
#include "status_picture.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

QImage decoded(const std::string& png) {
    return QImage::fromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
}

TEST(EncodePng, RoundTripsThroughAPngDecoder) {
    standin::Picture picture(3, 2);
    picture.at(0, 0) = {255, 0, 0, 255};
    picture.at(2, 1) = {0, 0, 255, 128};
    // This format does not premultiply colours, so blue 255 with alpha 128 comes back as it was
    // written.
    const QImage image = decoded(standin::encode_png(picture)).convertToFormat(QImage::Format_RGBA8888);
    // A picture that fails to decode is null and has size 0 by 0, so it stops here.
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0, 255));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(0, 0, 255, 128));
    // A pixel that was never set is fully transparent.
    EXPECT_EQ(image.pixelColor(1, 0).alpha(), 0);
}

TEST(StatusPicture, IsAGreenPillWithTransparentCorners) {
    const QImage image = decoded(standin::status_picture_png());
    ASSERT_EQ(image.size(), QSize(standin::status_picture_width, standin::status_picture_height));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(78, 24).alpha(), 0);
    const QColor middle = image.pixelColor(70, 12);
    EXPECT_GT(middle.green(), middle.red());
    EXPECT_EQ(middle.alpha(), 255);
}

} // namespace
