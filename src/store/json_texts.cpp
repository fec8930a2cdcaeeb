/*
 * Turns lists of texts into JSON and back, and fills a search's findings from a query row by
 * column position.
 */
#include "store/json_texts.h"

#include "values/findings.h"

#include <QSqlQuery>

#include <QJsonArray>
#include <QJsonDocument>

namespace history {

QString to_json(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

QStringList from_json(const QString& text) {
    QStringList texts;
    // Text that does not parse gives a document whose array is empty, so nothing is appended; an
    // element that is not a string becomes an empty text and keeps its place.
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array())
        texts.append(value.toString());
    return texts;
}

void read_findings(const QSqlQuery& row, int total_column, bool with_lists, search::Findings& found) {
    found.total = row.value(total_column).toString();
    found.biz = row.value(total_column + 1).toString();
    found.verdict = row.value(total_column + 2).toString();
    found.opportunity = row.value(total_column + 3).toBool();
    found.total_count = row.value(total_column + 4).toInt();
    found.biz_count = row.value(total_column + 5).toInt();
    // A row read without lists may end at total_column + 5. With total_column 2, the counts are
    // columns 6 and 7 and the lists 8 to 11.
    if (!with_lists)
        return;
    found.similar = from_json(row.value(total_column + 6).toString());
    found.exact = from_json(row.value(total_column + 7).toString());
    found.regions = from_json(row.value(total_column + 8).toString());
    found.volumes = from_json(row.value(total_column + 9).toString());
}

} // namespace history
