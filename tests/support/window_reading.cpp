/*
 * Reads the contents of widgets into string lists that a test can compare in one go. The list and
 * table readers look their widget up through find_control, which reports a missing name as a test
 * failure, while controls_without_a_name walks all descendants of the dialog.
 */
#include "window_reading.h"

#include <QAbstractButton>

#include <QListWidget>
#include <QTableWidget>

QStringList list_entries(const QWidget* window, const char* list_name) {
    QStringList texts;
    const QListWidget* list = find_control<QListWidget>(window, list_name);
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList results_row(const QWidget* window, int index) {
    QStringList texts;
    const QTableWidget* results = find_control<QTableWidget>(window, "超级列表框1");
    for (int column = 0; column < results->columnCount(); ++column) {
        const QTableWidgetItem* item = results->item(index, column);
        // An empty text keeps positions equal to column numbers: with columns 0 and 2 set out of
        // three, the second text is empty.
        texts << (item ? item->text() : QString());
    }
    return texts;
}

QStringList controls_without_a_name(const QWidget* dialog) {
    QStringList unnamed;
    for (const QWidget* control : dialog->findChildren<QWidget*>()) {
        // Null for a control that is no button, which then needs an accessible name.
        const auto* button = qobject_cast<const QAbstractButton*>(control);
        const bool named = !control->accessibleName().isEmpty() || (button && !button->text().isEmpty());
        // Qt's own parts of a control (a spin box's line edit) are named through the control.
        if (control->focusPolicy() != Qt::NoFocus && !named && !control->objectName().startsWith(u"qt_"))
            unnamed.append(control->objectName());
    }
    return unnamed;
}
