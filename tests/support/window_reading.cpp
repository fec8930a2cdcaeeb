#include "window_reading.h"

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
        texts << (item ? item->text() : QString());
    }
    return texts;
}
