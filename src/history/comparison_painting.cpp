/*
 * Paints a laid-out comparison with QPainter, onto whatever the painter is open on or into an
 * image of twice the size. paint_comparison() fills the white ground, writes title and measure,
 * then draws axes, lines, the note if there is one, and the legend, so that later parts lie over
 * earlier ones. The places of lines, ticks and boxes come ready in the ComparisonPicture; fonts,
 * pens and the boxes of the tick labels are settled here. The helpers change the shared painter as
 * they go; the font is put back at the end, the pen is not.
 */
#include "history/comparison_painting.h"

#include <QPainter>

namespace history {

namespace {

const QColor text_colour(33, 33, 33);
const QColor faint_text(97, 97, 97);
const QColor axis_colour(117, 117, 117);
const QColor grid_colour(224, 224, 224);
const QColor hidden_colour(189, 189, 189);

// Works on a copy, so the family and other settings of the base font are kept. A size in pixels
// follows the layout's coordinates and not the screen's dots per inch.
QFont pixel_font(const QFont& base, int pixels, bool bold = false) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void paint_axes(QPainter& painter, const trends::ComparisonPicture& picture) {
    const QRectF& plot = picture.plot;
    painter.setFont(pixel_font(painter.font(), 12));
    for (const trends::AxisMark& tick : picture.value_ticks) {
        painter.setPen(grid_colour);
        painter.drawLine(QPointF(plot.left(), tick.at), QPointF(plot.right(), tick.at));
        painter.setPen(faint_text);
        // The label ends 6 left of the axis, in a box 20 high centred on the tick: a tick at 100
        // is given 90 to 110.
        painter.drawText(QRectF(0, tick.at - 10, plot.left() - 6, 20), Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    for (const trends::AxisMark& tick : picture.day_ticks) {
        painter.setPen(axis_colour);
        painter.drawLine(QPointF(tick.at, plot.bottom()), QPointF(tick.at, plot.bottom() + 4));
        painter.setPen(faint_text);
        painter.drawText(QRectF(tick.at - 60, plot.bottom() + 5, 120, 18), Qt::AlignHCenter | Qt::AlignVCenter,
                         tick.label);
    }
    painter.setPen(axis_colour);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

void paint_lines(QPainter& painter, const trends::ComparisonPicture& picture) {
    painter.setRenderHint(QPainter::Antialiasing);
    for (const trends::SeriesLine& line : picture.lines) {
        const QColor colour = QColor::fromString(line.colour);
        QPen pen(colour, picture.line_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // A line of one pixel stays one device pixel on a scaled painter (a high-density screen, a PNG at twice the
        // size): two would leave the raster engine's fast path and cost twenty times as much.
        pen.setCosmetic(picture.line_width <= 1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (const trends::LinePiece& piece : line.pieces) {
            // A polyline of one point shows nothing, so a point on its own becomes a filled dot of
            // radius 2.5; pen and brush are then put back for the pieces that follow.
            if (piece.size() == 1) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(piece.front(), 2.5, 2.5);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                continue;
            }
            painter.drawPolyline(piece.data(), int(piece.size()));
        }
    }
    // Off again before the legend, whose swatches are plain filled rectangles.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void paint_legend(QPainter& painter, const trends::ComparisonPicture& picture) {
    painter.setFont(pixel_font(painter.font(), 13));
    for (const trends::LegendEntry& entry : picture.legend) {
        painter.fillRect(entry.swatch, entry.hidden ? hidden_colour : QColor::fromString(entry.colour));
        painter.setPen(entry.hidden ? hidden_colour : text_colour);
        painter.drawText(entry.label.box, Qt::AlignLeft | Qt::AlignVCenter, entry.label.text);
    }
}

} // namespace

void paint_comparison(QPainter& painter, const trends::ComparisonPicture& picture) {
    const QFont base = painter.font();
    painter.fillRect(QRectF(QPointF(0, 0), picture.size), Qt::white);
    painter.setPen(text_colour);
    painter.setFont(pixel_font(base, 16, true));
    painter.drawText(picture.title.box, Qt::AlignLeft | Qt::AlignVCenter, picture.title.text);
    painter.setFont(pixel_font(base, 12));
    painter.setPen(faint_text);
    painter.drawText(picture.measure.box, Qt::AlignLeft | Qt::AlignVCenter, picture.measure.text);
    paint_axes(painter, picture);
    paint_lines(painter, picture);
    if (!picture.note.text.isEmpty()) {
        painter.setFont(pixel_font(base, 13));
        painter.setPen(axis_colour);
        painter.drawText(picture.note.box, Qt::AlignCenter, picture.note.text);
    }
    paint_legend(painter, picture);
    painter.setFont(base);
}

QImage comparison_image(const trends::ComparisonPicture& picture) {
    constexpr qreal ratio = 2;
    // With the ratio set before the painter opens, a picture of 800 by 400 fills 1600 by 800
    // pixels while the painting code still counts in 800 by 400.
    QImage image(picture.size.toSize() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paint_comparison(painter, picture);
    return image;
}

} // namespace history
