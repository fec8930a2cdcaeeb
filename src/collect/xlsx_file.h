#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace collect {

// A table as an Excel workbook (.xlsx) of one sheet named `sheet_name`: the first row is the header, bold and
// frozen, with an autofilter over the table; the columns are as wide as their texts; a cell of a counting column
// (the two counts, the level) that holds a whole number is stored as a number, every other cell as text, which
// Excel never takes for a formula. A table longer than a sheet holds (1,048,576 rows) goes on in sheets
// "关键字 (2)" and so on, each with the header; a text longer than a cell holds (32,767 characters) is cut to fit
// with a note saying so. Nothing when the workbook cannot be made, and in `failure`, when given, why, in Chinese.
std::optional<QByteArray> xlsx_file_bytes(const QList<QStringList>& rows, const QString& sheet_name,
                                          QString* failure = nullptr);

struct Sheet {
    QString name;
    QList<QStringList> rows;
    // A table of values by day (the comparison of trends): every cell after the first column that holds a number,
    // decimals included, is stored as one, whatever the header.
    bool values_after_first = false;
};

// A workbook of several such sheets, in their order.
std::optional<QByteArray> xlsx_file_bytes(const std::vector<Sheet>& sheets, QString* failure = nullptr);

} // namespace collect
