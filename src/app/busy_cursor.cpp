/*
 * Each constructor pushes a cursor on Qt's override stack and each destructor pops the top one, so
 * nested objects must end in reverse order.
 */
#include "app/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace app {

BusyCursor::BusyCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

NormalCursor::NormalCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
}

NormalCursor::~NormalCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace app
