/*
 * Joins rows of cells into clipboard text, flattening each cell first so that its own tabs and
 * line breaks can't pass for separators.
 */
#include "collect/tab_text.h"

namespace collect {

namespace {

// Replaces character by character, so a CRLF inside a cell becomes two spaces.
QString flat_cell(QString text) {
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}

} // namespace

QString tab_separated(const QList<QStringList>& rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& text : row)
            cells.append(flat_cell(text));
        lines.append(cells.join(u'\t'));
    }
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace collect
