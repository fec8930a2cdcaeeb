#pragma once

#include <QLabel>

namespace widgets {

// A fixed picture, drawn at the box's top-left corner.
class PictureBox : public QLabel {
    Q_OBJECT

public:
    explicit PictureBox(const QPixmap& picture, QWidget* parent = nullptr);
};

} // namespace widgets
