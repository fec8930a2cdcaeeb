/*
 * Shows a pixmap at its own size in a label.
 */
#include "widgets/picture_box.h"

namespace widgets {

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setPixmap(picture);
}

} // namespace widgets
