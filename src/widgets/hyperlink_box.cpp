/*
 * A label that behaves as a link. The setters store caption and address and refresh the shown text
 * through show_text, while a left click or Space hands the stored address and its kind to
 * open_address. The focus frame is painted on top of the label's own drawing.
 */
#include "widgets/hyperlink_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace widgets {

HyperlinkBox::HyperlinkBox(AddressKind kind, QWidget* parent) : QLabel(parent), kind_(kind) {
    setCursor(Qt::PointingHandCursor);
    // Tab alone gives focus; a click opens the address without moving focus here.
    setFocusPolicy(Qt::TabFocus);
    // Markup in a caption or address is shown literally, not rendered.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette link_palette = palette();
    link_palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(link_palette);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
}

void HyperlinkBox::set_caption(const QString& caption) {
    caption_ = caption;
    show_text();
}

void HyperlinkBox::set_address(const QString& address) {
    address_ = address;
    show_text();
}

void HyperlinkBox::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the box and released outside opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open_address(address_, kind_);
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkBox::keyPressEvent(QKeyEvent* event) {
    // Space, as on the window's buttons; Enter stays inert everywhere in the window.
    if (event->key() != Qt::Key_Space) {
        QLabel::keyPressEvent(event);
        return;
    }
    open_address(address_, kind_);
    event->accept();
}

void HyperlinkBox::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

// Both setters call this, so they may come in either order.
void HyperlinkBox::show_text() {
    setText(caption_.isEmpty() ? address_ : caption_);
}

} // namespace widgets
