#include "widgets/hyperlink_box.h"

#include <QMouseEvent>

namespace widgets {

HyperlinkBox::HyperlinkBox(AddressKind kind, QWidget* parent) : QLabel(parent), kind_(kind) {
    setCursor(Qt::PointingHandCursor);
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        open_address(address_, kind_);
    QLabel::mouseReleaseEvent(event);
}

void HyperlinkBox::show_text() {
    setText(caption_.isEmpty() ? address_ : caption_);
}

} // namespace widgets
