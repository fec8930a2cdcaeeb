#include "history/history_store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>
#include <functional>
#include <iterator>

namespace history {

namespace {

// Statements of each schema version, applied in order from the file's PRAGMA user_version; never edited once
// released, only appended to.
const QStringList migrations[] = {
    // 1: one row per search, the four lists as JSON arrays.
    {QStringLiteral(
        "CREATE TABLE searches (id INTEGER PRIMARY KEY, searched_at INTEGER NOT NULL, keyword TEXT NOT NULL,"
        " total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL, similar TEXT NOT NULL,"
        " exact TEXT NOT NULL, regions TEXT NOT NULL, volumes TEXT NOT NULL)")},
    // 2: the day the counts describe, fixed when recorded so that a later change of time zone moves no point on
    // the chart; one keyword's records in time order without a scan.
    {QStringLiteral("ALTER TABLE searches ADD COLUMN count_day TEXT NOT NULL DEFAULT ''"),
     QStringLiteral("UPDATE searches SET count_day = date(searched_at / 1000, 'unixepoch', 'localtime', '-1 day')"),
     QStringLiteral("CREATE INDEX searches_by_keyword ON searches (keyword, searched_at)")},
    // 3: what the dialog shows first, kept up to date as each record is inserted, so that opening it reads a row per
    // keyword and a row per day instead of every record: each keyword's number of records and last search, and
    // each keyword's last search of a day that gave counts (the chart's points). The program deletes from all
    // three tables in one transaction.
    {QStringLiteral("CREATE TABLE keywords (keyword TEXT PRIMARY KEY, records INTEGER NOT NULL,"
                    " last_search INTEGER NOT NULL) WITHOUT ROWID"),
     QStringLiteral("INSERT INTO keywords SELECT keyword, COUNT(*), MAX(searched_at) FROM searches GROUP BY keyword"),
     QStringLiteral("CREATE TABLE days (keyword TEXT NOT NULL, count_day TEXT NOT NULL, searched_at INTEGER NOT NULL,"
                    " total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                    " PRIMARY KEY (keyword, count_day)) WITHOUT ROWID"),
     // SQLite takes the bare columns from the row that holds the MAX.
     QStringLiteral("INSERT INTO days SELECT keyword, count_day, MAX(searched_at), total, biz, verdict FROM searches"
                    " WHERE verdict <> '' AND count_day <> '' GROUP BY keyword, count_day"),
     QStringLiteral("CREATE TRIGGER search_counted AFTER INSERT ON searches BEGIN"
                    " INSERT INTO keywords VALUES (new.keyword, 1, new.searched_at) ON CONFLICT (keyword) DO UPDATE"
                    " SET records = records + 1, last_search = max(last_search, excluded.last_search);"
                    " INSERT INTO days SELECT new.keyword, new.count_day, new.searched_at, new.total, new.biz,"
                    " new.verdict WHERE new.verdict <> '' AND new.count_day <> '' ON CONFLICT (keyword, count_day)"
                    " DO UPDATE SET searched_at = excluded.searched_at, total = excluded.total, biz = excluded.biz,"
                    " verdict = excluded.verdict WHERE excluded.searched_at >= days.searched_at; END")},
};
static_assert(std::size(migrations) == schema_version);

const QString record_columns =
    QStringLiteral("searched_at, count_day, keyword, total, biz, verdict, similar, exact, regions, volumes");

// Numbers the stores so that no two share a Qt connection name; adding a connection under a name
// in use would replace the one already there. Atomic because stores are constructed on several
// threads.
std::atomic<int> connections_made{0};

// SQLite's primary result code; Qt hands over the extended one as text.
int result_code(const QSqlError& error) {
    bool is_number = false;
    const int code = error.nativeErrorCode().toInt(&is_number);
    return is_number ? code & 0xff : -1;
}

constexpr int sqlite_busy = 5;
constexpr int sqlite_locked = 6;
constexpr int sqlite_corrupt = 11;
constexpr int sqlite_notadb = 26;

QString failure_message(const QString& path, const QString& reason) {
    return QStringLiteral("历史记录文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”") + reason +
           QStringLiteral("。本次运行不再记录搜索历史，搜索照常进行。");
}

QString error_detail(const QSqlError& error) {
    return QStringLiteral("（") + error.text().trimmed() + QStringLiteral("）");
}

// The corrupt file and its journal under "<name>.corrupt-<time>"; empty when the file could not be moved.
QString move_aside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
        aside = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(path, aside))
        return {};
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    return aside;
}

QString to_json(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

// Local time is worked out only where a time is shown: every conversion asks the system's time zone again.
QDateTime utc_time(const QVariant& milliseconds) {
    // A NULL column converts to 0 and would become a time in 1970, so callers reading a nullable
    // time test it for NULL first.
    return QDateTime::fromMSecsSinceEpoch(milliseconds.toLongLong(), Qt::UTC);
}

QStringList from_json(const QString& text) {
    QStringList texts;
    for (const QJsonValue& value : QJsonDocument::fromJson(text.toUtf8()).array())
        texts.append(value.toString());
    return texts;
}

// Runs `statements` with their bound values as one write transaction, unless `done_before`, asked inside it,
// says that another connection did the work already; the error of the first statement that fails.
std::optional<QSqlError> write(const QSqlDatabase& database, const QStringList& statements,
                               const QList<QVariantList>& values = {},
                               const std::function<bool(QSqlQuery&)>& done_before = {}) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return query.lastError();
    if (done_before && done_before(query)) {
        query.exec(QStringLiteral("COMMIT"));
        return std::nullopt;
    }
    for (qsizetype i = 0; i < statements.size(); ++i) {
        bool done = query.prepare(statements[i]);
        if (done) {
            for (const QVariant& value : values.value(i))
                query.addBindValue(value);
            done = query.exec();
        }
        if (!done) {
            const QSqlError error = query.lastError();
            query.exec(QStringLiteral("ROLLBACK"));
            return error;
        }
    }
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return error;
    }
    return std::nullopt;
}

std::optional<QSqlError> read_version(const QSqlDatabase& database, int& version) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError();
    version = query.value(0).toInt();
    return std::nullopt;
}

std::optional<QSqlError> prepare_connection(const QSqlDatabase& database) {
    QSqlQuery query(database);
    // NORMAL is durable in WAL mode up to the last commits before a power loss, and spares a sync per search. A
    // session appends at the end of the file and reads a keyword once per dialog: a page cache of 64 KiB keeps a
    // long session's memory flat, and the system caches the file anyway.
    for (const QString& statement :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
          QStringLiteral("PRAGMA cache_size=-64")})
        if (!query.exec(statement))
            return query.lastError();
    return std::nullopt;
}

// Brings the file to schema_version; leaves a file of a newer version alone. `version` is the one found.
std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version) {
    if (const std::optional<QSqlError> error = read_version(database, version))
        return error;
    if (version > schema_version)
        return std::nullopt;
    if (const std::optional<QSqlError> error = prepare_connection(database))
        return error;
    for (int step = version; step < schema_version; ++step) {
        QStringList statements = migrations[step];
        statements.append(QStringLiteral("PRAGMA user_version = ") + QString::number(step + 1));
        // Another instance may have taken this step since the version was read.
        const auto taken = [step](QSqlQuery& query) {
            return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() && query.value(0).toInt() > step;
        };
        if (const std::optional<QSqlError> error = write(database, statements, {}, taken))
            return error;
    }
    return std::nullopt;
}

} // namespace

// Empty when the system names no such folder; open() reports an empty path as a failure instead of
// creating a file somewhere else.
QString default_database_path() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("history.sqlite"));
}

// Opens nothing yet. The connection name stays the same for the store's life, so each later open()
// registers the connection under it again.
Store::Store(QString path, int busy_timeout_ms)
    : path_(std::move(path)), busy_timeout_ms_(busy_timeout_ms),
      connection_name_(QStringLiteral("history-") + QString::number(connections_made++)) {}

Store::~Store() {
    close();
}

std::optional<QString> Store::open() {
    if (path_.isEmpty())
        return failure_message(path_, QStringLiteral("无处存放：找不到用户数据文件夹"));
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return failure_message(path_, QStringLiteral("无法打开：无法创建它所在的文件夹"));
    std::optional<QSqlError> error;
    int version = 0;
    // SQLite answers busy without waiting when waiting could deadlock, as when two programs create the file and
    // switch it to WAL at once; the whole open is tried again until the busy timeout has passed.
    QElapsedTimer waited;
    waited.start();
    do {
        close();
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_name_);
        database.setDatabaseName(path_);
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busy_timeout_ms_));
        is_open_ = true;
        error = database.open() ? migrate(database, version) : database.lastError();
    } while (error && result_code(*error) == sqlite_busy && waited.elapsed() < busy_timeout_ms_);
    if (error)
        return failure(*error);
    if (version > schema_version) {
        close();
        return failure_message(path_, QStringLiteral("由较新版本的本程序写入（格式版本 ") + QString::number(version) +
                                          QStringLiteral("），本版本无法使用它"));
    }
    return std::nullopt;
}

std::optional<QString> Store::append(const collect::KeywordRecord& found, const QDateTime& searched_at) {
    const QString day = searched_at.toLocalTime().date().addDays(-1).toString(Qt::ISODate);
    const QVariantList values{searched_at.toMSecsSinceEpoch(),
                              day,
                              found.keyword,
                              found.total,
                              found.biz,
                              found.verdict,
                              to_json(found.similar),
                              to_json(found.exact),
                              to_json(found.regions),
                              to_json(found.volumes)};
    const std::optional<QSqlError> error = write(QSqlDatabase::database(connection_name_, false),
                                                 {QStringLiteral("INSERT INTO searches (") + record_columns +
                                                  QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")},
                                                 {values});
    return error ? failure(*error) : std::nullopt;
}

std::optional<QString> Store::remove_keyword(const QString& keyword) {
    const std::optional<QSqlError> error = write(QSqlDatabase::database(connection_name_, false),
                                                 {QStringLiteral("DELETE FROM searches WHERE keyword = ?"),
                                                  QStringLiteral("DELETE FROM keywords WHERE keyword = ?"),
                                                  QStringLiteral("DELETE FROM days WHERE keyword = ?")},
                                                 {{keyword}, {keyword}, {keyword}});
    return error ? failure(*error) : std::nullopt;
}

std::optional<QString> Store::clear() {
    const std::optional<QSqlError> error =
        write(QSqlDatabase::database(connection_name_, false),
              {QStringLiteral("DELETE FROM searches"), QStringLiteral("DELETE FROM keywords"),
               QStringLiteral("DELETE FROM days")});
    return error ? failure(*error) : std::nullopt;
}

std::vector<KeywordSummary> Store::keywords() const {
    std::vector<KeywordSummary> summaries;
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT keyword, records, last_search FROM keywords ORDER BY keyword")))
        return summaries;
    while (query.next())
        summaries.push_back({query.value(0).toString(), query.value(1).toInt(), utc_time(query.value(2))});
    return summaries;
}

std::vector<SearchRecord> Store::records(const QString& keyword) const {
    const QString where = keyword.isEmpty() ? QString() : QStringLiteral(" WHERE keyword = ?");
    return select(QStringLiteral("SELECT ") + record_columns + QStringLiteral(" FROM searches") + where +
                      QStringLiteral(" ORDER BY searched_at, id"),
                  keyword.isEmpty() ? QVariantList{} : QVariantList{keyword}, with_lists);
}

std::vector<SearchRecord> Store::newest_records(const QString& keyword, int offset, int count) const {
    return select(QStringLiteral("SELECT ") + record_columns +
                      QStringLiteral(" FROM searches WHERE keyword = ? ORDER BY searched_at DESC, id DESC"
                                     " LIMIT ? OFFSET ?"),
                  {keyword, count, offset}, with_lists);
}

int Store::record_count(const QString& keyword) const {
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.prepare(QStringLiteral("SELECT records FROM keywords WHERE keyword = ?"));
    query.addBindValue(keyword);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

std::vector<SearchRecord> Store::last_of_each_day(const QString& keyword) const {
    return select(QStringLiteral("SELECT searched_at, count_day, keyword, total, biz, verdict FROM days"
                                 " WHERE keyword = ? ORDER BY count_day"),
                  {keyword}, without_lists);
}

std::vector<SearchRecord> Store::select(const QString& statement, const QVariantList& values, Lists lists) const {
    std::vector<SearchRecord> records;
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.setForwardOnly(true);
    query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return records;
    while (query.next()) {
        SearchRecord& record = records.emplace_back();
        record.searched_at = utc_time(query.value(0));
        record.count_day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        record.found.keyword = query.value(2).toString();
        record.found.total = query.value(3).toString();
        record.found.biz = query.value(4).toString();
        record.found.verdict = query.value(5).toString();
        if (lists == with_lists) {
            record.found.similar = from_json(query.value(6).toString());
            record.found.exact = from_json(query.value(7).toString());
            record.found.regions = from_json(query.value(8).toString());
            record.found.volumes = from_json(query.value(9).toString());
        }
    }
    return records;
}

std::optional<QString> Store::failure(const QSqlError& error) {
    const int code = result_code(error);
    close();
    if (code == sqlite_busy || code == sqlite_locked)
        return failure_message(path_, QStringLiteral("被另一个程序占用，等待 ") +
                                          QString::number(busy_timeout_ms_ / 1000.0) + QStringLiteral(" 秒后仍未释放"));
    if (code == sqlite_corrupt || code == sqlite_notadb) {
        const QString aside = move_aside(path_);
        const QString where =
            aside.isEmpty() ? QStringLiteral("，且无法将它移开")
                            : QStringLiteral("，已将它移至“") + QDir::toNativeSeparators(aside) + QStringLiteral("”");
        return failure_message(path_, QStringLiteral("已损坏") + error_detail(error) + where);
    }
    return failure_message(path_, QStringLiteral("无法打开或写入") + error_detail(error));
}

// Harmless to repeat: the flag lets only the first call after an open() through. Qt ties a
// connection to the thread that made it, so this must run on the thread that called open().
void Store::close() {
    if (!is_open_)
        return;
    is_open_ = false;
    // The handle is a temporary that ends with this statement, so none is left when the connection
    // is removed on the next line.
    QSqlDatabase::database(connection_name_, false).close();
    QSqlDatabase::removeDatabase(connection_name_);
}

} // namespace history
