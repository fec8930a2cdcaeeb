#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace collect {

// Given the proposed path of a CSV or an Excel file (its suffix says which), the path the user chose; empty when
// the user cancelled.
using ChooseExportFile = std::function<QString(const QString& proposed_path)>;

enum class ExportFormat { csv, xlsx };

// "创业_20261216-1530.csv" (or ".xlsx") in the user's documents folder (the home folder when there is none);
// characters a file name cannot hold become "_", and without a keyword the name is the time alone.
QString proposed_export_path(const QString& keyword, const QDateTime& now, ExportFormat format = ExportFormat::csv);

// Writes the whole file or nothing (QSaveFile: a failed write leaves neither a half file nor a damaged
// earlier one). On failure, the message to show, naming the file and the reason.
std::optional<QString> save_export(const QString& path, const QByteArray& bytes);

// The bytes of `rows` (a header row first) as a file of `format`; a workbook holds `group_summary` (分组汇总) too
// when it has rows. Nothing when a workbook cannot be made, and in `failure`, when given, why.
std::optional<QByteArray> export_bytes(const QList<QStringList>& rows, ExportFormat format,
                                       const QList<QStringList>& group_summary = {}, QString* failure = nullptr);

// A table of values by day (日期, then a value per column, as the comparison of trends writes it) as a file of
// `format`: in a workbook, a sheet 趋势对比 whose values are numbers.
std::optional<QByteArray> values_export_bytes(const QList<QStringList>& rows, ExportFormat format,
                                              QString* failure = nullptr);

// What says that the workbook at `path` could not be made, and why.
QString workbook_failure_message(const QString& path, const QString& failure);

// A CSV file written a part at a time, for a table too long to hold, on any thread: whole or not at all, as
// save_export() writes.
class CsvExport {
public:
    explicit CsvExport(const QString& path);
    // Appends the rows (the header row first); false once a write failed, after which nothing more is written.
    bool add(const QList<QStringList>& rows);
    // Puts the file in place, or says why it is not there, naming it and the reason, as save_export() does.
    std::optional<QString> finish();

private:
    QString path_;
    QSaveFile file_;
    bool opened_ = false;
    bool failed_ = false;
    bool begun_ = false;
};

// Asks where to save `rows` as a file of `format` named after `name` and writes it; a failure goes to
// `show_message`.
void export_table(const QList<QStringList>& rows, const QString& name, ExportFormat format,
                  const ChooseExportFile& choose_export_file, const std::function<void(const QString&)>& show_message,
                  const QList<QStringList>& group_summary = {});

} // namespace collect
