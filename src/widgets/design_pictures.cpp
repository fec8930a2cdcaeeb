/*
 * Paints the window's small built-in pictures with QPainter instead of loading image files. Each
 * function asks transparent_pixmap for a clear canvas, then draws on it in logical coordinates,
 * back to front, since later shapes cover earlier ones. A QGuiApplication must exist before any of
 * them is called, because the canvas reads its pixel ratio.
 */
#include "widgets/design_pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace widgets {

namespace {

// Sized in device pixels for the sharpest screen, so that painting in logical pixels stays sharp on it.
QPixmap transparent_pixmap(int width, int height) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap pixmap(QSize(width, height) * ratio);
    // Must be set before a painter opens on the pixmap: at ratio 2 an 11 x 11 picture has 22 x 22
    // device pixels, yet is still painted in coordinates 0 to 11.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QPixmap bullet_picture() {
    QPixmap pixmap = transparent_pixmap(11, 11);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(230, 110, 20));
    painter.drawEllipse(QRectF(1, 1, 9, 9));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(4, 4, 3, 3));
    return pixmap;
}

QPixmap qq_button_picture() {
    QPixmap pixmap = transparent_pixmap(79, 25);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(70, 130, 200));
    painter.setBrush(QColor(225, 238, 252));
    // The half-pixel inset keeps the one-pixel outline whole: centred on 0.5 and 78.5, it fills 0
    // to 79 exactly.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 78, 24), 5, 5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    painter.drawEllipse(QRectF(6, 6, 13, 13));
    painter.setPen(QColor(40, 80, 140));
    painter.drawText(QRectF(22, 0, 55, 25), Qt::AlignCenter, QStringLiteral("QQ交谈"));
    return pixmap;
}

QPixmap contact_picture() {
    QPixmap pixmap = transparent_pixmap(20, 20);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(40, 110, 190));
    painter.setBrush(QColor(90, 160, 230));
    painter.drawRoundedRect(QRectF(1.5, 3.5, 17, 11), 3, 3);
    QPainterPath tail;
    tail.moveTo(5, 14);
    tail.lineTo(5, 18);
    tail.lineTo(9, 14);
    painter.drawPath(tail);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // The dots start at x = 5.5, 9.5 and 13.5.
    for (int dot = 0; dot < 3; ++dot)
        painter.drawEllipse(QRectF(5.5 + dot * 4, 8, 2, 2));
    return pixmap;
}

} // namespace widgets
