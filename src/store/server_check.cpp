/*
 * Tries a connection to a team's server and turns the outcome into a sentence for the user.
 * check_server opens a connection of its own, read_versions fills in the server's version and the
 * schema's, and the connection is removed again before the result is returned. A failure at any of
 * these steps ends in ServerCheck::failure, which message() looks at before it uses the versions.
 */
#include "store/server_check.h"

#include "store/postgres_backend.h"
#include "store/server_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace history {

namespace {

// Qt registers connections by name for the whole process, so every check draws its own number;
// being atomic, it gives checks on different threads different ones.
std::atomic<int> checks_made{0};

// Read in a read-only transaction: whatever the statements, the check changes nothing on the server.
std::optional<QSqlError> read_versions(const QSqlDatabase& database, ServerCheck& check) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("BEGIN TRANSACTION READ ONLY")))
        return query.lastError();
    // The error is copied before the ROLLBACK, because another exec() replaces what lastError()
    // returns.
    const auto undone = [&query] {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    if (!query.exec(QStringLiteral("SHOW server_version")) || !query.next())
        return undone();
    check.server_version = query.value(0).toString();
    // to_regclass gives NULL for a missing table where a plain SELECT would fail, so a server
    // without the tables leaves schema_version at 0.
    if (!query.exec(QStringLiteral("SELECT to_regclass('schema_version') IS NOT NULL")) || !query.next())
        return undone();
    if (query.value(0).toBool()) {
        if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next())
            return undone();
        check.schema_version = query.value(0).toInt();
    }
    query.exec(QStringLiteral("ROLLBACK"));
    return std::nullopt;
}

} // namespace

ServerCheck check_server(const Server& server) {
    const PostgresBackend backend(server);
    ServerCheck check;
    if (std::optional<Failure> cannot = backend.prepare_to_connect()) {
        check.failure = std::move(cannot);
        return check;
    }
    const QString connection_name = QStringLiteral("server-check-") + QString::number(checks_made++);
    {
        // The handle lives in this block only: removeDatabase() must find no QSqlDatabase or query
        // still using the connection.
        QSqlDatabase database = backend.add_connection(connection_name);
        std::optional<QSqlError> error = database.open() ? read_versions(database, check) : database.lastError();
        if (error)
            check.failure = backend.failure(*error);
        else
            check.failure = backend.refusal_of(check.schema_version);
        database.close();
    }
    QSqlDatabase::removeDatabase(connection_name);
    return check;
}

QString ServerCheck::message() const {
    if (failure)
        return failure->where() + failure->reason + QStringLiteral("。");
    const QString connected = QStringLiteral("连接成功（PostgreSQL %1）").arg(server_version);
    if (schema_version == 0)
        return connected + QStringLiteral("：服务器上还没有历史记录的表，团队的所有者（数据库所有者角色或它的成员）"
                                          "用本程序连接一次即会建立。");
    if (schema_version < server_schema_version)
        return connected +
               QStringLiteral("：服务器上的历史记录格式较旧（版本 %1），团队的所有者用本版本连接一次即会升级。")
                   .arg(schema_version);
    return connected + QStringLiteral("：历史记录将保存在这台服务器上。");
}

} // namespace history
