/*
 * Supplies what is particular to a SQLite file: preparing its path, setting up the connection,
 * migrating it, turning SQLite's errors into a Failure, and writing the SQL that differs by
 * engine. The access mode given at construction decides whether the path may be created, how the
 * connection is opened and whether the schema may be changed. Statements are not run here: the
 * insert and removal methods append to two parallel lists, where the values at an index belong to
 * the statement at the same index.
 */
#include "store/sqlite_backend.h"

#include "store/history_store.h"
#include "store/record_columns.h"
#include "store/schema.h"

#include <QDir>
#include <QFileInfo>

namespace history {

namespace {

// SQLite's primary result codes.
constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_notadb = 26;

// Qt hands over SQLite's extended result code as text.
int result_code(const QSqlError& error) {
    // The low byte of an extended code is its primary code: 261, busy during recovery, is 5 + 256,
    // and 261 & 0xff gives 5. Text that is no number gives -1, which matches none of the constants
    // above.
    bool is_number = false;
    const int code = error.nativeErrorCode().toInt(&is_number);
    return is_number ? code & 0xff : -1;
}

QString error_detail(const QSqlError& error) {
    return QStringLiteral("（") + error.text().trimmed() + QStringLiteral("）");
}

} // namespace

const QString begin_immediate = QStringLiteral("BEGIN IMMEDIATE");

bool is_busy(const QSqlError& error) {
    const int code = result_code(error);
    // Busy means that another connection holds the file, locked that the conflict is within one
    // connection or a shared cache; both count as held.
    return code == sqlite_busy || code == sqlite_locked;
}

SqliteBackend::SqliteBackend(QString path, int busy_timeout_ms, FileAccess access)
    : path_(std::move(path)), busy_timeout_ms_(busy_timeout_ms), access_(access) {}

std::optional<Failure> SqliteBackend::prepare_to_connect() const {
    // Opening read-only does not create a file, so it has to exist already. For writing, a missing
    // file is no failure here.
    if (access_ == FileAccess::read_only)
        return QFileInfo(path_).isFile()
                   ? std::nullopt
                   : std::optional(Failure{Failure::Kind::cannot_open, path_, QStringLiteral("无法打开：文件不存在")});
    if (path_.isEmpty())
        return Failure{Failure::Kind::cannot_open, path_, QStringLiteral("无处存放：找不到用户数据文件夹")};
    // SQLite creates a missing file but not its folder. mkpath also succeeds when the folder is
    // already there.
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return Failure{Failure::Kind::cannot_open, path_, QStringLiteral("无法打开：无法创建它所在的文件夹")};
    return std::nullopt;
}

QSqlDatabase SqliteBackend::add_connection(const QString& connection_name) const {
    // The connection is returned unopened, because the options below take effect only when it is
    // opened. Adding a name that is already in use replaces the earlier connection.
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name);
    database.setDatabaseName(path_);
    database.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busy_timeout_ms_) +
        (access_ == FileAccess::read_only ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
    return database;
}

std::optional<QSqlError> SqliteBackend::migrate(const QSqlDatabase& database, int& version) const {
    // A read-only connection cannot upgrade the schema, so only the version is read.
    if (access_ == FileAccess::read_only)
        return read_schema_version(database, version);
    // The qualifier is needed: inside the class, plain `migrate` would find this method and not
    // the free function.
    return history::migrate(database, version);
}

std::optional<Failure> SqliteBackend::refusal_of(int version) const {
    // Versions up to and including this program's own pass; only a higher one is refused.
    if (version <= schema_version)
        return std::nullopt;
    return Failure{Failure::Kind::newer_version, path_,
                   QStringLiteral("由较新版本的本程序写入（格式版本 ") + QString::number(version) +
                       QStringLiteral("），本版本无法使用它")};
}

Failure SqliteBackend::failure(const QSqlError& error) const {
    const int code = result_code(error);
    // Divided by 1000.0 to keep fractions of a second: 2500 ms reads as 2.5, where whole-number
    // division would say 2.
    if (code == sqlite_busy || code == sqlite_locked)
        return {Failure::Kind::busy, path_,
                QStringLiteral("被另一个程序占用，等待 ") + QString::number(busy_timeout_ms_ / 1000.0) +
                    QStringLiteral(" 秒后仍未释放")};
    if (code == sqlite_corrupt || code == sqlite_notadb)
        return {Failure::Kind::corrupt, path_, QStringLiteral("已损坏") + error_detail(error)};
    return {Failure::Kind::cannot_open, path_, QStringLiteral("无法打开或写入") + error_detail(error)};
}

QString SqliteBackend::begin_transaction() const {
    return begin_immediate;
}

void SqliteBackend::add_insert(const search::Findings& found, const QDateTime& searched_at, const Origin&,
                               QStringList& statements, QList<QVariantList>& values) const {
    // The thirteen placeholders must match the columns in `record_columns` and the values of
    // `record_values`, in number and order; a new column means changing all three. The origin is
    // not stored in a file.
    statements.append(QStringLiteral("INSERT INTO searches (") + record_columns +
                      QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    values.append(record_values(found, searched_at));
}

void SqliteBackend::add_inserts(const std::vector<const ServerRecord*>& records, QStringList& statements,
                                QList<QVariantList>& values) const {
    // Each record appends the same statement text, so write_transaction prepares it once and only
    // binds new values for the rest.
    for (const ServerRecord* record : records)
        add_insert(record->found, record->searched_at, record->origin, statements, values);
}

// SQLite's LIKE ignores the case of Latin letters.
QString SqliteBackend::contains(const QString& column) const {
    // The caller binds the whole pattern and puts `!` before a `%`, `_` or `!` meant literally: to
    // find 50% it binds `%50!%%`.
    return column + QStringLiteral(" LIKE ? ESCAPE '!'");
}

// A file is one person's, who may do anything with it: every read is of everyone's records.

std::optional<Statement> SqliteBackend::rights() const {
    return std::nullopt;
}

std::optional<Statement> SqliteBackend::members() const {
    return std::nullopt;
}

std::optional<Statement> SqliteBackend::keywords_by_member(const QString&) const {
    return std::nullopt;
}

std::optional<QString> SqliteBackend::kept_keywords_by_member(const KeywordQuery&, bool,
                                                              const std::function<QString(const QString&)>&,
                                                              QVariantList&) const {
    return std::nullopt;
}

std::optional<Statement> SqliteBackend::records_by_member(const QString&) const {
    return std::nullopt;
}

std::optional<Statement> SqliteBackend::record_count_by_member(const QString&, const QString&) const {
    return std::nullopt;
}

std::optional<Statement> SqliteBackend::trend_by_member(const QString&, const QString&) const {
    return std::nullopt;
}

QString SqliteBackend::deletable() const {
    return {};
}

// No trigger counts a file's keywords and days again: the keyword's records go whole, with its row in keywords and
// its days, as they always have.
void SqliteBackend::add_removal(const Removal& removal, QStringList& statements, QList<QVariantList>& values) const {
    // An empty keyword means the whole history: the three DELETEs then have no WHERE clause and
    // bind nothing. With a keyword, each of the three binds it once, so the placeholders and
    // values stay matched.
    const bool one_keyword = !removal.keyword.isEmpty();
    const QString where = one_keyword ? QStringLiteral(" WHERE keyword = ?") : QString();
    for (const char* table : {"searches", "keywords", "days"}) {
        statements.append(QStringLiteral("DELETE FROM ") + QLatin1String(table) + where);
        values.append(one_keyword ? QVariantList{removal.keyword} : QVariantList{});
    }
}

} // namespace history
