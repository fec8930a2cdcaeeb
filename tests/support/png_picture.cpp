/*
 * Paints an image in memory and encodes it as PNG through a buffer, touching no file.
 */
#include "png_picture.h"

#include <QBuffer>
#include <QImage>

std::string png_picture(QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}
