/*
 * A button that paints itself: the picture at the left, vertically centred, and the caption to its
 * right. Setters store the new look and call update(), and paintEvent reads it back, choosing the
 * caption's colour from the pointer and focus state at that moment.
 */
#include "widgets/picture_button.h"

#include <QPainter>

namespace widgets {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Repaints on pointer enter and leave, without which the hover colour would lag.
    setAttribute(Qt::WA_Hover);
}

void PictureButton::set_picture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

bool PictureButton::set_picture_bytes(std::string_view bytes) {
    QPixmap decoded;
    // Decoding goes into a local pixmap, so a failure leaves picture_ untouched.
    if (bytes.empty() ||
        !decoded.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size())))
        return false;
    set_picture(decoded);
    return true;
}

void PictureButton::set_caption_colours(const QColor& normal, const QColor& hover, const QColor& focus) {
    normal_ = normal;
    hover_ = hover;
    focus_ = focus;
    update();
}

QSize PictureButton::sizeHint() const {
    return picture_.isNull() ? QSize(80, 24) : picture_.deviceIndependentSize().toSize();
}

// The pointer outranks focus when both apply.
QColor PictureButton::caption_colour() const {
    if (underMouse())
        return hover_;
    return hasFocus() ? focus_ : normal_;
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int caption_left = 0;
    if (!picture_.isNull()) {
        const QSize picture_size = picture_.deviceIndependentSize().toSize();
        const int top = (height() - picture_size.height()) / 2;
        painter.drawPixmap(0, top, picture_);
        // A picture 79 wide starts the caption at 83.
        caption_left = text().isEmpty() ? 0 : picture_size.width() + 4;
    }
    if (text().isEmpty())
        return;
    painter.setPen(caption_colour());
    painter.drawText(rect().adjusted(caption_left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace widgets
