#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as spreadsheets on a Chinese system read it: UTF-8 with a byte-order mark, CRLF after every record,
// RFC 4180 quoting.
namespace collect {

// One cell as it goes into the file: a text a spreadsheet would take for a formula gets a leading apostrophe,
// then the cell is quoted if it holds a comma, a quote or a line break.
QString csv_cell(const QString& text);

QByteArray csv_file_bytes(const QList<QStringList>& rows);
// The rows without the byte-order mark: a part of a file after its beginning.
QByteArray csv_rows_bytes(const QList<QStringList>& rows);

} // namespace collect
