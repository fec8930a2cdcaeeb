#pragma once

#include <QString>
#include <QWidget>

namespace collect {

// A control of a dialog with the name tests find it by and the name a screen reader says.
template <typename Widget> Widget* named(Widget* widget, const char* object_name, const char* accessible_name) {
    widget->setObjectName(QString::fromUtf8(object_name));
    widget->setAccessibleName(QString::fromUtf8(accessible_name));
    return widget;
}

} // namespace collect
