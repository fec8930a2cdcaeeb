#pragma once

#include <QFrame>

// A plain bar or frame that holds other controls.
class ShapeBox : public QFrame {
    Q_OBJECT

public:
    explicit ShapeBox(QWidget* parent = nullptr);
};
