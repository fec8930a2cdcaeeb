#pragma once

#include <QString>
#include <QStringList>

class QSqlQuery;

namespace search {
struct Findings;
}

namespace history {

// A list of texts as the history file keeps it: a compact JSON array.
QString to_json(const QStringList& texts);
// Anything but a JSON array reads as no texts.
QStringList from_json(const QString& text);

// Reads what a search found from a row holding total, biz, verdict, opportunity, total_count and biz_count from
// `total_column` on, then, when `with_lists`, the four lists as JSON arrays; the keyword is left as it is.
void read_findings(const QSqlQuery& row, int total_column, bool with_lists, search::Findings& found);

} // namespace history
