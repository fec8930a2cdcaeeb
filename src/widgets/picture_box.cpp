#include "picture_box.h"

PictureBox::PictureBox(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setPixmap(picture);
}
