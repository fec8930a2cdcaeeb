#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QListWidget;
class QTableWidget;

// The window's results view and lists read as rows of texts, for the clipboard and for CSV files.
namespace collect {

QStringList column_headers(const QTableWidget* view);

// The texts of one row, an empty text for a cell never set.
QStringList row_texts(const QTableWidget* view, int row);

// The column headers, then every row.
QList<QStringList> results_table(const QTableWidget* view);

QStringList list_texts(const QListWidget* list);

// Each entry as a row of one cell.
QList<QStringList> one_per_row(const QStringList& entries);

// "需求地区" and "需求量" over the two lists side by side, paired by position; the shorter list's cells stay
// empty.
QList<QStringList> regions_and_volumes_table(const QListWidget* regions, const QListWidget* volumes);

// A header line naming the list and the keyword that filled it ("网民搜索的类似关键字：创业"), then its entries.
QList<QStringList> keyword_list_table(const QString& list_title, const QString& keyword, const QListWidget* list);

} // namespace collect
