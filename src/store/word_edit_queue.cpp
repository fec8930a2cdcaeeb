/*
 * Keeps edits as rows of one SQLite table, whose growing position gives both the reading order and
 * the bound for removal. open() comes first, since it makes the connection that the other methods
 * look up by name. A caller then writes with add_all(), reads with waiting(), and hands the last
 * position it has dealt with to remove_through(). A database error goes through failure(), which
 * closes the connection, so the queue must be opened again before further use.
 */
#include "store/word_edit_queue.h"

#include "store/history_store.h"
#include "store/local_file.h"
#include "store/sql_write.h"
#include "store/sqlite_backend.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace history {

namespace {

// Qt registers connections by name for the whole process, so each queue takes a number of its own;
// a second queue under the same name would replace the first one's connection.
std::atomic<int> queues_made{0};

// Kinds and lists by name, so that the file reads the same whatever the order of the enumerations.
constexpr const char* kind_names[] = {"add", "remove", "place"};
// Entry i of each table stands for the enumerator of value i: add_all() indexes by that value and
// named() casts the index back, so a change to an enumeration must be matched here.
constexpr const char* list_names[] = {"excluded", "user_words", "groups"};

template <typename Enum, std::size_t count>
std::optional<Enum> named(const QString& name, const char* const (&names)[count]) {
    for (std::size_t i = 0; i < count; ++i)
        if (name == QLatin1String(names[i]))
            return Enum(i);
    return std::nullopt;
}

std::optional<QSqlError> make_schema(const QSqlDatabase& database) {
    // AUTOINCREMENT: a program removes the edits it sent up to a position, which must never come back for a newer one.
    return write_transaction(
        database, begin_immediate,
        {QStringLiteral("CREATE TABLE IF NOT EXISTS edits (position INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " kind TEXT NOT NULL, list TEXT NOT NULL, word TEXT NOT NULL, place INTEGER NOT NULL)")});
}

} // namespace

WordEditQueue::WordEditQueue(QString path)
    : path_(std::move(path)), connection_name_(QStringLiteral("word-edits-") + QString::number(queues_made++)) {}

WordEditQueue::~WordEditQueue() {
    close();
}

WriteResult WordEditQueue::open() {
    close();
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return Failure{Failure::Kind::cannot_open, path_, QStringLiteral("无处存放")};
    // Set before the attempt, because failure() relies on close(), which does nothing while this
    // is false.
    is_open_ = true; // the connection is made, open or not
    const std::optional<QSqlError> error = open_local_file(path_, connection_name_, make_schema);
    return error ? WriteResult(failure(QStringLiteral("无法打开"), *error)) : WriteResult();
}

WriteResult WordEditQueue::add_all(const std::vector<roots::WordEdit>& edits) {
    QStringList statements;
    QList<QVariantList> values;
    for (const roots::WordEdit& edit : edits) {
        statements.append(QStringLiteral("INSERT INTO edits (kind, list, word, place) VALUES (?, ?, ?, ?)"));
        // Qt binds a null string as SQL NULL, which the NOT NULL column would reject, so a null
        // word is stored as an empty one.
        values.append({QString::fromLatin1(kind_names[int(edit.kind)]), QString::fromLatin1(list_names[int(edit.list)]),
                       edit.word.isNull() ? QStringLiteral("") : edit.word, edit.place});
    }
    const std::optional<QSqlError> error =
        write_transaction(QSqlDatabase::database(connection_name_, false), begin_immediate, statements, values);
    return error ? WriteResult(failure(QStringLiteral("无法写入"), *error)) : WriteResult();
}

ReadResult<std::vector<QueuedEdit>> WordEditQueue::waiting() {
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT position, kind, list, word, place FROM edits ORDER BY position")))
        return failure(QStringLiteral("无法读取"), query.lastError());
    std::vector<QueuedEdit> edits;
    while (query.next()) {
        const std::optional<roots::WordEdit::Kind> kind =
            named<roots::WordEdit::Kind>(query.value(1).toString(), kind_names);
        const std::optional<roots::WordList> list = named<roots::WordList>(query.value(2).toString(), list_names);
        // A row whose kind or list has no known name is passed over, and the rest are still
        // returned.
        if (kind && list)
            edits.push_back(
                {query.value(0).toLongLong(), {*kind, *list, query.value(3).toString(), query.value(4).toInt()}});
    }
    // next() returns false on an error as well as after the last row; without this check a list
    // cut short would pass for the whole queue.
    if (query.lastError().isValid())
        return failure(QStringLiteral("无法读取"), query.lastError());
    return edits;
}

// With edits 4 to 6 read and a seventh added meanwhile, remove_through(6) leaves 7 waiting.
WriteResult WordEditQueue::remove_through(qint64 last) {
    const std::optional<QSqlError> error =
        write_transaction(QSqlDatabase::database(connection_name_, false), begin_immediate,
                          {QStringLiteral("DELETE FROM edits WHERE position <= ?")}, {{last}});
    return error ? WriteResult(failure(QStringLiteral("无法写入"), *error)) : WriteResult();
}

void WordEditQueue::close() {
    if (!is_open_)
        return;
    is_open_ = false;
    QSqlDatabase::database(connection_name_, false).close();
    QSqlDatabase::removeDatabase(connection_name_);
}

Failure WordEditQueue::failure(const QString& action, const QSqlError& error) {
    close();
    return {Failure::Kind::cannot_open, path_,
            action + QStringLiteral("（") + error.text().trimmed() + QStringLiteral("）")};
}

} // namespace history
