/*
 * Opens a named SQLite connection in WAL mode and runs the caller's schema step on it, starting
 * over from a new connection when an attempt ends busy.
 */
#include "store/local_file.h"

#include "store/busy_retry.h"
#include "store/history_store.h"
#include "store/sqlite_backend.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace history {

namespace {

std::optional<QSqlError> open_once(const QString& path, const QString& name,
                                   const std::function<std::optional<QSqlError>(const QSqlDatabase&)>& make_schema) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(default_busy_timeout_ms));
    if (!database.open())
        return database.lastError();
    {
        // The block ends the query before make_schema runs, so it leaves no statement active on
        // the connection.
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            return query.lastError();
    }
    return make_schema(database);
}

} // namespace

std::optional<QSqlError>
open_local_file(const QString& path, const QString& name,
                const std::function<std::optional<QSqlError>(const QSqlDatabase&)>& make_schema) {
    std::optional<QSqlError> error;
    bool tried = false;
    retry_while_busy(default_busy_timeout_ms, [&] {
        // A failed attempt leaves its connection registered, and the name must be free before
        // addDatabase takes it again; the first attempt has nothing to remove.
        if (tried) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
        tried = true;
        error = open_once(path, name, make_schema);
        return error && is_busy(*error);
    });
    // Holds the last attempt's error, or nothing on success; either way the connection stays
    // registered under `name`.
    return error;
}

} // namespace history
