/*
 * Paints a picture that is already laid out, on the screen and into the exported image through the
 * same paint_map(), so the two match. Everything is drawn one to one in picture coordinates from
 * the top left corner, which is why a mouse position in the view can go straight to tile_at().
 */
#include "collect/demand_map_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace collect {

namespace {

QColor colour(const demand_map::Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void draw_text(QPainter& painter, const demand_map::PlacedText& text, Qt::Alignment alignment = Qt::AlignLeft) {
    painter.drawText(text.box, int(alignment | Qt::AlignVCenter), text.text);
}

// Changes the painter's pen and leaves it changed, but hands the font back as it was, since the
// next tile starts from it.
void draw_tile(QPainter& painter, const demand_map::PlacedTile& tile, const QFont& font) {
    painter.fillRect(tile.box, colour(tile.fill));
    painter.setPen(colour(tile.ink));
    // Without a volume the name has the whole tile to itself.
    if (tile.volume.isEmpty()) {
        painter.drawText(tile.box, Qt::AlignCenter, tile.name);
        return;
    }
    // For a tile 40 high, the name takes 4 to 22 and the volume 22 to 38, leaving 2 free at the
    // bottom.
    const QRectF upper(tile.box.left(), tile.box.top() + 4, tile.box.width(), tile.box.height() * 0.5 - 2);
    const QRectF lower(tile.box.left(), upper.bottom(), tile.box.width(), tile.box.height() * 0.4);
    painter.drawText(upper, Qt::AlignCenter, tile.name);
    QFont small = font;
    // Needs a font sized in points: pointSizeF() is -1 for one sized in pixels.
    small.setPointSizeF(font.pointSizeF() * 0.85);
    painter.setFont(small);
    painter.drawText(lower, Qt::AlignCenter, tile.volume);
    painter.setFont(font);
}

} // namespace

// The painter's font on entry is the base for all texts and is set again before returning; the pen
// is not restored.
void paint_map(QPainter& painter, const demand_map::MapPicture& picture) {
    const QFont font = painter.font();
    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(33, 33, 33));
    draw_text(painter, picture.title);
    painter.setFont(font);
    for (const demand_map::PlacedTile& tile : picture.tiles)
        draw_tile(painter, tile, font);
    // The tiles left their own ink in the pen, so the text colour has to be set again.
    painter.setPen(QColor(33, 33, 33));
    painter.setFont(bold);
    draw_text(painter, picture.legend_title);
    painter.setFont(font);
    for (const demand_map::PlacedSwatch& swatch : picture.legend) {
        painter.fillRect(swatch.box, colour(swatch.fill));
        draw_text(painter, swatch.label);
    }
    // No heading is drawn over an empty list.
    if (picture.unmatched.empty())
        return;
    painter.setFont(bold);
    draw_text(painter, picture.unmatched_title);
    painter.setFont(font);
    for (const demand_map::PlacedText& line : picture.unmatched)
        draw_text(painter, line);
}

QImage map_image(const demand_map::MapPicture& picture) {
    // Rounding up keeps a fractional edge: a width of 800.2 gives 801 pixels. A new QImage holds
    // uninitialised pixels, hence the fill before painting.
    QImage image(int(std::ceil(picture.size.width())), int(std::ceil(picture.size.height())), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint_map(painter, picture);
    return image;
}

DemandMapView::DemandMapView(demand_map::MapPicture picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    setMouseTracking(true);
    // Stops a layout or scroll area from making the view smaller than its picture.
    setMinimumSize(sizeHint());
}

QSize DemandMapView::sizeHint() const {
    return QSize(int(std::ceil(picture_.size.width())), int(std::ceil(picture_.size.height())));
}

void DemandMapView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint_map(painter, picture_);
}

bool DemandMapView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // Qt sends ToolTip events as QHelpEvent, so the cast holds. Between tiles the tip is hidden,
    // or the last tile's would linger; returning true marks the event as handled in both cases.
    auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<std::size_t> tile = demand_map::tile_at(picture_, help->pos()))
        QToolTip::showText(help->globalPos(), picture_.tiles[*tile].tip, this);
    else
        QToolTip::hideText();
    return true;
}

} // namespace collect
