/*
 * Copies the text of table and list widgets out into rows of strings, so a result does not follow
 * later edits of the widget. The three table builders put a header row first and fill the rest
 * through the plain row and list readers, so an empty widget still yields that one row. Nothing
 * here changes a widget.
 */
#include "collect/control_rows.h"

#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

namespace collect {

QStringList column_headers(const QTableWidget* view) {
    QStringList headers;
    for (int column = 0; column < view->columnCount(); ++column) {
        // A column whose header was never set has no item; the empty text keeps the later headers
        // over their own columns.
        const QTableWidgetItem* item = view->horizontalHeaderItem(column);
        headers.append(item ? item->text() : QString());
    }
    return headers;
}

QStringList row_texts(const QTableWidget* view, int row) {
    QStringList texts;
    for (int column = 0; column < view->columnCount(); ++column) {
        const QTableWidgetItem* item = view->item(row, column);
        texts.append(item ? item->text() : QString());
    }
    return texts;
}

QList<QStringList> results_table(const QTableWidget* view) {
    QList<QStringList> rows{column_headers(view)};
    for (int row = 0; row < view->rowCount(); ++row)
        rows.append(row_texts(view, row));
    return rows;
}

QStringList list_texts(const QListWidget* list) {
    QStringList texts;
    texts.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QList<QStringList> one_per_row(const QStringList& entries) {
    QList<QStringList> rows;
    rows.reserve(entries.size());
    for (const QString& entry : entries)
        rows.append({entry});
    return rows;
}

QList<QStringList> regions_and_volumes_table(const QListWidget* regions, const QListWidget* volumes) {
    const QStringList region_texts = list_texts(regions);
    const QStringList volume_texts = list_texts(volumes);
    QList<QStringList> rows{{QStringLiteral("需求地区"), QStringLiteral("需求量")}};
    const qsizetype count = std::max(region_texts.size(), volume_texts.size());
    // value() gives an empty text past the end of a list: with three regions and two volumes, the
    // third row is the region and an empty cell.
    for (qsizetype i = 0; i < count; ++i)
        rows.append({region_texts.value(i), volume_texts.value(i)});
    return rows;
}

QList<QStringList> keyword_list_table(const QString& list_title, const QString& keyword, const QListWidget* list) {
    const QString header = keyword.isEmpty() ? list_title : list_title + u'：' + keyword;
    return QList<QStringList>{{header}} + one_per_row(list_texts(list));
}

} // namespace collect
