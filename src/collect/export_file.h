#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace collect {

// Given the proposed path of a CSV file, the path the user chose; empty when the user cancelled.
using ChooseExportFile = std::function<QString(const QString& proposed_path)>;

// "创业_20261216-1530.csv" in the user's documents folder (the home folder when there is none); characters a
// file name cannot hold become "_", and without a keyword the name is the time alone.
QString proposed_export_path(const QString& keyword, const QDateTime& now);

// Writes the whole file or nothing (QSaveFile: a failed write leaves neither a half file nor a damaged
// earlier one). On failure, the message to show, naming the file and the reason.
std::optional<QString> save_export(const QString& path, const QByteArray& bytes);

// Asks where to save `rows` as a CSV file named after `name` and writes it; a failure goes to `show_message`.
void export_csv(const QList<QStringList>& rows, const QString& name, const ChooseExportFile& choose_export_file,
                const std::function<void(const QString&)>& show_message);

} // namespace collect
