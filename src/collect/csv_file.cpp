/*
 * Builds CSV bytes from rows of texts: each cell is escaped, joined into a record and encoded as
 * UTF-8, and a whole file gets the byte-order mark in front.
 */
#include "collect/csv_file.h"

#include <QRegularExpression>

namespace collect {

namespace {

bool is_plain_number(const QString& text) {
    // Anchored at both ends, so "+3.25" is a number but "-5+A1" is not and gets the apostrophe.
    static const QRegularExpression number(QStringLiteral(R"(\A[+-]?\d+(\.\d+)?\z)"));
    return number.match(text).hasMatch();
}

// A spreadsheet evaluates a cell that starts like this; "-5" is a number and stays one.
bool looks_like_formula(const QString& text) {
    static const QString formula_starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formula_starts.contains(text.front()) && !is_plain_number(text);
}

bool needs_quotes(const QString& text) {
    return text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QString csv_cell(const QString& text) {
    // The apostrophe goes in before the quoting, so that it lands inside the quotes: =SUM(A1,B1)
    // becomes "'=SUM(A1,B1)" with the quotes around it.
    QString cell = looks_like_formula(text) ? u'\'' + text : text;
    if (!needs_quotes(cell))
        return cell;
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

QByteArray csv_file_bytes(const QList<QStringList>& rows) {
    return "\xEF\xBB\xBF" + csv_rows_bytes(rows);
}

QByteArray csv_rows_bytes(const QList<QStringList>& rows) {
    QByteArray bytes;
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& text : row)
            cells.append(csv_cell(text));
        bytes += cells.join(u',').toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace collect
