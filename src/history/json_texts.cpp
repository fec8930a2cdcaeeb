/*
 * Converts a list of texts to compact JSON and back; an element that is not a string reads as an
 * empty text, keeping its place.
 */
#include "history/json_texts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace history {

QString to_json(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

QStringList from_json(const QString& text) {
    QStringList texts;
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array())
        texts.append(value.toString());
    return texts;
}

} // namespace history
