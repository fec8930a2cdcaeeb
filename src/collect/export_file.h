#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace collect {

// "创业_20261216-1530.csv" in the user's documents folder (the home folder when there is none); characters a
// file name cannot hold become "_", and without a keyword the name is the time alone.
QString proposed_export_path(const QString& keyword, const QDateTime& now);

// Writes the whole file or nothing (QSaveFile: a failed write leaves neither a half file nor a damaged
// earlier one). On failure, the message to show, naming the file and the reason.
std::optional<QString> save_export(const QString& path, const QByteArray& bytes);

} // namespace collect
