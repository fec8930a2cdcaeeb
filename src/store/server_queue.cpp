/*
 * Holds records bound for a team's server in a SQLite file until they can be sent, and derives the
 * paths of the local files that belong to a server. add_all appends to the table queued and oldest
 * reads a batch from its front; remove then deletes a range of positions, while set_aside moves a
 * single record to a second table. The methods find their connection by name, so open() has to
 * come before them. Their failures go through failure(), which closes that connection.
 */
#include "store/server_queue.h"

#include "store/data_folder.h"
#include "store/history_store.h"
#include "store/json_texts.h"
#include "store/local_file.h"
#include "store/server_identity.h"
#include "store/sql_write.h"
#include "store/sqlite_backend.h"
#include "store/team_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace history {

namespace {

// Numbers the connections, so that two queues in one process, even on the same file, never share a
// connection name.
std::atomic<int> queues_made{0};

// The order matters in three places: add_all binds its values in it, oldest reads them by index,
// and set_aside copies from one table to the other with it. A column added or moved here has to
// change in all of them and in record_columns_ddl.
const QString columns =
    QStringLiteral("id, user_name, machine_name, searched_at, keyword, total, biz, verdict, opportunity, total_count,"
                   " biz_count, similar, exact, regions, volumes");

const QString record_columns_ddl =
    QStringLiteral("id TEXT NOT NULL UNIQUE, user_name TEXT NOT NULL, machine_name TEXT NOT NULL,"
                   " searched_at INTEGER NOT NULL, keyword TEXT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL,"
                   " verdict TEXT NOT NULL, opportunity INTEGER NOT NULL, total_count INTEGER NOT NULL,"
                   " biz_count INTEGER NOT NULL, similar TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL,"
                   " volumes TEXT NOT NULL");

// The queue's format, step by step, in PRAGMA user_version: a file made before it was numbered is at step 0 and
// may hold the table of step 1 already. Programs of the same user, older ones too, share the file: each step only
// adds, so that an older program goes on reading and writing what it knows.
const QStringList migration_steps{
    // AUTOINCREMENT: programs sharing the queue remove a record by its position after sending it, so a position
    // must never come back for a newer record (a plain rowid would, once the queue has emptied).
    QStringLiteral("CREATE TABLE IF NOT EXISTS queued (position INTEGER PRIMARY KEY AUTOINCREMENT, ") +
        record_columns_ddl + u')',
    // The records the server cannot take (a keyword too long for its index, a character its encoding lacks), kept
    // out of the queue so that they block no batch, with the server's reason; an older program never sees them.
    QStringLiteral("CREATE TABLE set_aside (position INTEGER PRIMARY KEY, ") + record_columns_ddl +
        QStringLiteral(", reason TEXT NOT NULL, set_aside_at INTEGER NOT NULL)"),
};

// The version is read in the same transaction that runs the steps, so they take effect together
// with the new number or not at all. A file at 1 runs only migration_steps[1], which creates
// set_aside, and ends at 2; a file at 0 runs both.
std::optional<QSqlError> migrate(const QSqlDatabase& database) {
    QSqlQuery query(database);
    if (!query.exec(begin_immediate))
        return query.lastError();
    // The error is saved first, since the ROLLBACK would overwrite it in the query.
    const auto rolled_back = [&query] {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return rolled_back();
    const qsizetype found = query.value(0).toInt();
    query.finish();
    // A newer program's steps are left as they are: this one needs only its own.
    for (qsizetype step = found; step < migration_steps.size(); ++step)
        if (!query.exec(migration_steps[step]))
            return rolled_back();
    if (found < migration_steps.size() &&
        !query.exec(QStringLiteral("PRAGMA user_version = %1").arg(migration_steps.size())))
        return rolled_back();
    if (!query.exec(QStringLiteral("COMMIT")))
        return rolled_back();
    return std::nullopt;
}

// A null QString is bound as SQL NULL, which the NOT NULL columns refuse; an empty one is stored
// as empty text.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

} // namespace

namespace {

// A file of the server's own: its name holds a digest of what names the server.
QString server_file(const QString& folder, const QString& kind, const QString& server) {
    // The first 16 hex digits, 64 bits of the hash, keep the name short and free of characters a
    // file name cannot hold, such as the slashes of a socket folder. Hashing another text or
    // keeping another length would lead away from the files already on disk.
    const QByteArray digest = QCryptographicHash::hash(server.toUtf8(), QCryptographicHash::Sha256);
    return QDir(folder).filePath(QStringLiteral("server-") + kind + u'-' +
                                 QString::fromLatin1(digest.toHex().left(16)) + QStringLiteral(".sqlite"));
}

} // namespace

QString default_queue_path(const QString& conninfo) {
    const QString folder = data_folder();
    return folder.isEmpty() ? QString() : server_file(folder, QStringLiteral("queue"), server_identity(conninfo).key());
}

QString queue_path_by_text(const QString& folder, const QString& conninfo) {
    return server_file(folder, QStringLiteral("queue"), server_name(conninfo));
}

QString mining_run_path(const Server& server) {
    if (server.queue_path.isEmpty())
        return {};
    return server_file(QFileInfo(server.queue_path).absolutePath(), QStringLiteral("mining"),
                       server_name(server.conninfo));
}

// Hashes the same identity key as default_queue_path, so strings that resolve to the same host,
// port, database and user share one file of edits.
QString word_edits_path(const Server& server) {
    if (server.queue_path.isEmpty())
        return {};
    return server_file(QFileInfo(server.queue_path).absolutePath(), QStringLiteral("words"),
                       server_identity(server.conninfo).key());
}

ServerQueue::ServerQueue(QString path)
    : path_(std::move(path)), connection_name_(QStringLiteral("server-queue-") + QString::number(queues_made++)) {}

ServerQueue::~ServerQueue() {
    close();
}

// Closes first, so that a second call replaces the earlier connection instead of adding another
// under the same name.
WriteResult ServerQueue::open() {
    close();
    if (path_.isEmpty())
        return failure(QStringLiteral("无处存放：找不到用户数据文件夹"));
    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return failure(QStringLiteral("无法打开：无法创建它所在的文件夹"));
    // Programs of one user share the queue, and may open it at once.
    is_open_ = true; // the connection is made, open or not
    // When this fails, is_open_ is already true, so failure() also removes the connection left
    // behind.
    const std::optional<QSqlError> error = open_local_file(path_, connection_name_, migrate);
    if (error)
        return failure(QStringLiteral("无法打开或写入（") + error->text().trimmed() + QStringLiteral("）"));
    return {};
}

WriteResult ServerQueue::add(const QueuedRecord& record) {
    return add_all({record});
}

WriteResult ServerQueue::add_all(const std::vector<QueuedRecord>& records) {
    QStringList statements;
    QList<QVariantList> values;
    for (const QueuedRecord& record : records) {
        const search::Findings& found = record.found;
        // A record whose id is already waiting keeps its row and its position, and the rest of the
        // batch is still inserted. Only the table queued is compared, so an id found in set_aside
        // does not stop the insert.
        statements.append(QStringLiteral("INSERT INTO queued (") + columns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                         " ON CONFLICT (id) DO NOTHING"));
        // One value for each of the 15 names in `columns`, in their order. The time goes in as
        // milliseconds since the epoch, which oldest() turns back into UTC, and the lists go in as
        // JSON text.
        values.append({record.origin.id.toString(QUuid::WithoutBraces), text(record.origin.user_name),
                       text(record.origin.machine_name), record.searched_at.toMSecsSinceEpoch(), text(found.keyword),
                       text(found.total), text(found.biz), text(found.verdict), found.opportunity, found.total_count,
                       found.biz_count, to_json(found.similar), to_json(found.exact), to_json(found.regions),
                       to_json(found.volumes)});
    }
    // Passing false looks the connection up without opening it, here and in the other methods; Qt
    // would otherwise try to open a closed one.
    const std::optional<QSqlError> error =
        write_transaction(QSqlDatabase::database(connection_name_, false), begin_immediate, statements, values);
    if (error)
        return failure(QStringLiteral("无法写入（") + error->text().trimmed() + QStringLiteral("）"));
    return {};
}

ReadResult<std::vector<QueuedRecord>> ServerQueue::oldest(int count) {
    if (!is_open_)
        return failure(QStringLiteral("已关闭"));
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.setForwardOnly(true);
    // Position comes before `columns`, so every column's index is one higher than its place in
    // that list: id is 1, keyword is 5, and the findings start at 6 with total.
    if (!query.prepare(QStringLiteral("SELECT position, ") + columns +
                       QStringLiteral(" FROM queued ORDER BY position LIMIT ?")))
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    query.addBindValue(count);
    if (!query.exec())
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    std::vector<QueuedRecord> records;
    while (query.next()) {
        QueuedRecord& record = records.emplace_back();
        record.position = query.value(0).toLongLong();
        record.origin = {QUuid::fromString(query.value(1).toString()), query.value(2).toString(),
                         query.value(3).toString()};
        record.searched_at = QDateTime::fromMSecsSinceEpoch(query.value(4).toLongLong(), Qt::UTC);
        record.found.keyword = query.value(5).toString();
        read_findings(query, 6, true, record.found);
    }
    // next() returns false at the end and on an error alike. Without this test a read that broke
    // off would pass for a complete, shorter batch.
    if (query.lastError().isValid())
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    return records;
}

// Both ends are included, and gaps do no harm: for a batch at positions 4, 5 and 7, remove(4, 7)
// deletes those three. Nothing can turn up at 6 meanwhile, because AUTOINCREMENT gives new records
// only numbers above those already used.
WriteResult ServerQueue::remove(qint64 first, qint64 last) {
    const std::optional<QSqlError> error = write_transaction(
        QSqlDatabase::database(connection_name_, false), begin_immediate,
        {QStringLiteral("DELETE FROM queued WHERE position >= ? AND position <= ?")}, {{first, last}});
    if (error)
        return failure(QStringLiteral("无法写入（") + error->text().trimmed() + QStringLiteral("）"));
    return {};
}

// Copy and delete share one transaction, so the record is never in both tables or in neither. The
// row is copied from the file by its position; nothing else in `record` is used. OR IGNORE covers
// an id that was set aside before and queued again: the older row stays, and the delete still
// clears the queue.
WriteResult ServerQueue::set_aside(const QueuedRecord& record, const QString& reason, bool* moved) {
    int changed = 0;
    const std::optional<QSqlError> error = write_transaction(
        QSqlDatabase::database(connection_name_, false), begin_immediate,
        {QStringLiteral("INSERT OR IGNORE INTO set_aside (position, ") + columns +
             QStringLiteral(", reason, set_aside_at) SELECT position, ") + columns +
             QStringLiteral(", ?, ? FROM queued WHERE position = ?"),
         QStringLiteral("DELETE FROM queued WHERE position = ?")},
        {{reason, QDateTime::currentMSecsSinceEpoch(), record.position}, {record.position}}, {}, &changed);
    if (error)
        return failure(QStringLiteral("无法写入（") + error->text().trimmed() + QStringLiteral("）"));
    // If another program has already taken the record, the SELECT and the DELETE match no row,
    // changed is 0 and `moved` becomes false while the call still succeeds.
    if (moved)
        *moved = changed > 0;
    return {};
}

ReadResult<int> ServerQueue::set_aside_count() {
    return count(QStringLiteral("set_aside"));
}

ReadResult<int> ServerQueue::size() {
    return count(QStringLiteral("queued"));
}

// A table name cannot be bound as a value, so it is joined into the statement; the callers pass
// only the fixed names queued and set_aside.
ReadResult<int> ServerQueue::count(const QString& table) {
    if (!is_open_)
        return failure(QStringLiteral("已关闭"));
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    return query.value(0).toInt();
}

// May be called repeatedly: open(), failure() and the destructor all do, and a second call returns
// at once. The handle is a temporary that is gone by the end of its statement, as removeDatabase()
// requires.
void ServerQueue::close() {
    if (!is_open_)
        return;
    is_open_ = false;
    QSqlDatabase::database(connection_name_, false).close();
    QSqlDatabase::removeDatabase(connection_name_);
}

// The reason arrives as finished text, so closing the connection here cannot lose the database's
// error message.
Failure ServerQueue::failure(const QString& reason) {
    close();
    return {Failure::Kind::cannot_open, path_, QStringLiteral("（等待发往团队服务器的记录）") + reason};
}

} // namespace history
