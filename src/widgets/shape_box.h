#pragma once

#include <QFrame>

namespace widgets {

// A plain bar or frame that holds other controls.
class ShapeBox : public QFrame {
    Q_OBJECT

public:
    explicit ShapeBox(QWidget* parent = nullptr);
};

} // namespace widgets
