#pragma once

#include <QJsonObject>
#include <QString>

// What a real reader (Debian's Python with its openpyxl) finds in an .xlsx file: {"sheets": [names], "frozen": "A2",
// "filter": "A1:D3", "rows": [[cells as values: numbers as numbers]], "bold_header": true, "widths": [..]} for
// the first sheet, and "second_sheet": its rows, or null; an object with "error" when the file cannot be read.
QJsonObject read_workbook(const QString& path);

// Each sheet of an .xlsx file, read from its XML (a workbook of a million rows in a moment): {"sheets": [{"name",
// "rows": the number of rows, "last_row": the number of the last, "first_text", "last_text": the first and last text
// of a cell}]}; an object with "error" when the file cannot be read.
QJsonObject read_sheet_sizes(const QString& path);
