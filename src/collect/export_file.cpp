/*
 * Proposes names for export files, builds their contents and writes them. Whole files are built in
 * memory by export_bytes() or values_export_bytes() and written by save_export(), while CsvExport
 * writes a CSV part by part. Both writers use QSaveFile, so the target changes only on commit()
 * and a failed export leaves an earlier file as it was. Mind the two meanings of an empty
 * optional: from save_export() and finish() it is success, from the two builders it is failure.
 */
#include "collect/export_file.h"

#include "collect/csv_file.h"
#include "collect/xlsx_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace collect {

namespace {

constexpr qsizetype longest_keyword_in_name = 40;

// Trims, cuts to 40 UTF-16 units, then replaces one for one, so the length stays within the limit:
// “ a/b? ” becomes “a_b_”. A blank keyword gives an empty part.
QString file_name_part(const QString& keyword) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString part = keyword.trimmed().left(longest_keyword_in_name);
    for (QChar& c : part)
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            c = u'_';
    return part;
}

QString documents_folder() {
    // A file dialog would open a folder that does not exist at the working directory instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents;
}

// The folder is checked first because a missing one also makes opening fail, and the message would
// then blame permissions. `opened` tells a failure to create the file from a failure while writing
// it.
QString failure_reason(const QString& path, const QSaveFile& file, bool opened) {
    if (!QFileInfo(path).absoluteDir().exists())
        return QStringLiteral("文件夹不存在");
    const QString cause = opened ? QStringLiteral("写入失败，磁盘可能已满")
                                 : QStringLiteral("无法在该文件夹中创建文件，可能没有写入权限");
    return cause + u'（' + file.errorString() + u'）';
}

QString failure_message(const QString& path, const QSaveFile& file, bool opened) {
    return QStringLiteral("无法保存文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”：") +
           failure_reason(path, file, opened) + QStringLiteral("。");
}

} // namespace

// “创业” gives “创业_”, the time and the suffix; a blank keyword gives the time alone. The time stops
// at minutes, so two exports of one keyword within a minute are offered the same name.
QString proposed_export_path(const QString& keyword, const QDateTime& now, ExportFormat format) {
    const QString time = now.toString(QStringLiteral("yyyyMMdd-HHmm"));
    const QString name_part = file_name_part(keyword);
    const QString name = name_part.isEmpty() ? time : name_part + u'_' + time;
    return QDir(documents_folder())
        .filePath(name + (format == ExportFormat::xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv")));
}

std::optional<QString> save_export(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    const bool opened = file.open(QIODevice::WriteOnly);
    // Each step runs only if the one before succeeded. Without commit() the QSaveFile discards
    // what was written when it goes out of scope.
    if (opened && file.write(bytes) == bytes.size() && file.commit())
        return std::nullopt;
    return failure_message(path, file, opened);
}

// opened_ is initialised by opening file_, so file_ must be declared before it in the class.
CsvExport::CsvExport(const QString& path) : path_(path), file_(path), opened_(file_.open(QIODevice::WriteOnly)) {
    failed_ = !opened_;
}

// A failure is final: later calls write nothing and return false, so no file can end up with a
// part missing in its middle.
bool CsvExport::add(const QList<QStringList>& rows) {
    if (failed_)
        return false;
    // Only the first part carries the byte-order mark; repeated later it would land inside a
    // cell's text.
    const QByteArray bytes = begun_ ? csv_rows_bytes(rows) : csv_file_bytes(rows);
    begun_ = true;
    failed_ = file_.write(bytes) != bytes.size();
    return !failed_;
}

std::optional<QString> CsvExport::finish() {
    // With no add() before it, an empty first part is written, so the file still gets its
    // byte-order mark.
    if (!failed_ && !begun_)
        add({});
    if (!failed_ && file_.commit())
        return std::nullopt;
    return failure_message(path_, file_, opened_);
}

// A CSV holds a single table, so the group summary is dropped there and `failure` stays untouched.
// In a workbook the summary gets a second sheet only from two rows up.
std::optional<QByteArray> export_bytes(const QList<QStringList>& rows, ExportFormat format,
                                       const QList<QStringList>& group_summary, QString* failure) {
    if (format == ExportFormat::csv)
        return csv_file_bytes(rows);
    std::vector<Sheet> sheets{{QStringLiteral("关键字"), rows}};
    if (group_summary.size() > 1)
        sheets.push_back({QStringLiteral("分组汇总"), group_summary});
    return xlsx_file_bytes(sheets, failure);
}

std::optional<QByteArray> values_export_bytes(const QList<QStringList>& rows, ExportFormat format, QString* failure) {
    if (format == ExportFormat::csv)
        return csv_file_bytes(rows);
    return xlsx_file_bytes({Sheet{QStringLiteral("趋势对比"), rows, true}}, failure);
}

// `failure` should come without a full stop, as one is added here.
QString workbook_failure_message(const QString& path, const QString& failure) {
    return QStringLiteral("无法生成Excel文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”：") + failure +
           QStringLiteral("。");
}

void export_table(const QList<QStringList>& rows, const QString& name, ExportFormat format,
                  const ChooseExportFile& choose_export_file, const std::function<void(const QString&)>& show_message,
                  const QList<QStringList>& group_summary) {
    // The path is asked for before anything is built, so cancelling costs nothing.
    const QString path = choose_export_file(proposed_export_path(name, QDateTime::currentDateTime(), format));
    if (path.isEmpty())
        return;
    QString failure;
    const std::optional<QByteArray> bytes = export_bytes(rows, format, group_summary, &failure);
    if (!bytes)
        show_message(workbook_failure_message(path, failure));
    else if (const std::optional<QString> failure = save_export(path, *bytes))
        show_message(*failure);
}

} // namespace collect
