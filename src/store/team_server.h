#pragma once

#include <QString>
#include <QUuid>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

class QSqlError;

namespace history {

// A team's history on a PostgreSQL server: how to reach it, and who records there. The connection string is
// libpq's (`host=… port=… dbname=… user=… sslmode=…`, or `service=…` from pg_service.conf); it never holds a
// password, which libpq reads from the user's password file.
struct Server {
    QString conninfo;
    QString user_name; // the name records are shown by; the member who made them is the role the server let in
    QString machine_name;
    QString queue_path; // where records wait while the server is away (server_queue.h)
    // Asked for this run only, when the password file has none: held in memory, never stored, logged or shown.
    QString password = {};

    bool operator==(const Server&) const = default;
};

// Where a record bound for a team's server comes from: its own id, which the server keeps once however often the
// record is sent, and who made it where, which travels with it through the queue.
struct Origin {
    QUuid id;
    QString user_name;
    QString machine_name;
};

// Where a history lives: the file at a path, or a team's server.
using HistoryLocation = std::variant<QString, Server>;

// The server with this person's names (the login's user name and the machine's host name) and its queue in the
// user's data folder.
Server server_for_this_person(const QString& conninfo);

// What is wrong with a connection string given from outside, in Chinese; nothing when it can be used: key=value
// pairs only, values quoted as libpq quotes them, and no password.
std::optional<QString> conninfo_problem(const QString& conninfo);

// The server as messages name it: the connection string with its spacing made even, without a password.
QString server_name(const QString& conninfo);

// The connection string's `key=value` pairs, in their order, read as libpq reads them; nothing when it does not
// parse.
std::optional<std::vector<std::pair<QString, QString>>> conninfo_pairs(const QString& conninfo);

// The login's user name, as the records name their maker by default.
QString login_name();

// Why the server could not be used, as a message says it.
struct ServerProblem {
    enum class Kind {
        away,    // not reachable now (down, restarting, network gone, busy, a deadlock): worth trying again
        refused, // it answered no: password, TLS, database, permission
        unfit,   // it cannot take what was sent (too long for its index, a character its encoding lacks): the
                 // same records would fail again, others may not
    };
    Kind kind;
    QString reason; // in Chinese, to follow the server's name
};

// Reads libpq's and the server's answer: its SQLSTATE first, then its texts (libpq's own failures have no SQLSTATE),
// as Qt's driver hands them over.
ServerProblem server_problem(const QSqlError& error);

} // namespace history
