#pragma once

#include <QString>
#include <QStringList>

namespace history {

// A list of texts as the history file keeps it: a compact JSON array.
QString to_json(const QStringList& texts);
// Anything but a JSON array reads as no texts.
QStringList from_json(const QString& text);

} // namespace history
