/*
 * Connects a Store to the team's PostgreSQL server through Qt and turns what goes wrong into a
 * Failure. Opening runs in a fixed order: connect, migrate the schema, name the recorder, then
 * refuse a schema newer than this program's.
 */
#include "store/history_store.h"

#include "store/server_schema.h"

#include <QSqlDatabase>

namespace history {

namespace {

// How long a connection waits for a server that does not answer; a connection string may say otherwise.
constexpr int connect_timeout_seconds = 5;

} // namespace

// The delegated constructor finishes first, so server_name() reads the connection string before
// `server` is moved from.
Store::Store(Server server) : Store(server_name(server.conninfo)) {
    server_ = std::move(server);
}

// libpq takes the last of a setting given twice: the connection string's own come after ours.
WriteResult Store::open_server() {
    close();
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return Failure{Failure::Kind::cannot_open, path_,
                       QStringLiteral("无法连接：本程序缺少 Qt 的 PostgreSQL 驱动（qsqlpsql）"), true};
    int version = 0;
    std::optional<QSqlError> error;
    {
        // The handle lives only in this block, as Qt wants no QSqlDatabase copy left in use when
        // its connection is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_name_);
        database.setConnectOptions(
            QStringLiteral("connect_timeout=%1 application_name=keyword_scout ").arg(connect_timeout_seconds) +
            server_->conninfo);
        if (!server_->password.isEmpty())
            database.setPassword(server_->password);
        is_open_ = true;
        error = database.open() ? migrate_server(database, version) : database.lastError();
        // A newer schema is not touched: with version 7 found and 6 known, this step is skipped
        // and the check below reports it.
        if (!error && version <= server_schema_version)
            error = name_the_recorder(database, server_->user_name, server_->machine_name);
    }
    if (error)
        return failure(*error);
    if (version > server_schema_version) {
        close();
        return Failure{Failure::Kind::newer_version, path_,
                       QStringLiteral("上的历史记录由较新版本的本程序写入（格式版本 ") + QString::number(version) +
                           QStringLiteral("），本版本无法使用它"),
                       true};
    }
    return {};
}

// The kind chosen here decides what ServerSender does: server_away is tried again after a pause,
// cannot_open is returned as a failure.
Failure Store::server_failure(const QSqlError& error) {
    close();
    const ServerProblem problem = server_problem(error);
    return {problem.kind == ServerProblem::Kind::away ? Failure::Kind::server_away : Failure::Kind::cannot_open, path_,
            problem.reason, true};
}

} // namespace history
