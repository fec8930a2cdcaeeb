#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace collect {

// Rows as a spreadsheet takes them from the clipboard: cells separated by tabs, rows by CRLF, no line end after
// the last row (so that one copied keyword pastes into a keyword box as it is). Tabs and line breaks inside a
// cell become spaces, which would otherwise move the rest of the row.
QString tab_separated(const QList<QStringList>& rows);

} // namespace collect
