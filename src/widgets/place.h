#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <utility>

namespace widgets {

// Creates a control under `parent` with its design name as object name and its design place and size.
template <typename Widget, typename... Args>
Widget* place(QWidget* parent, const char* name, QRect geometry, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromUtf8(name));
    widget->setGeometry(geometry);
    return widget;
}

} // namespace widgets
