#pragma once

#include <QString>

namespace history {

// The server a connection string reaches, and as whom: what a queue of records waiting for it is named by, so that
// the same server reached by another string (its keys in another order, sslmode or connect_timeout added) finds
// the same queue.
struct ServerIdentity {
    QString host; // a host name, an address or a socket folder
    QString port;
    QString dbname;
    QString user;
    QString unknown_service; // a service= that no service file defines, which libpq would refuse

    // The identity as one text, a line a key (`host=…`, `port=…`, `dbname=…`, `user=…`).
    QString key() const;
    bool operator==(const ServerIdentity&) const = default;
};

// As libpq resolves them: a key of the connection string, else of its service (service=, or PGSERVICE) in the user's
// service file (PGSERVICEFILE, or ~/.pg_service.conf; on Windows %APPDATA%\postgresql\.pg_service.conf) or else in
// the system's (PGSYSCONFDIR/pg_service.conf), else PGHOST (PGHOSTADDR), PGPORT, PGDATABASE and PGUSER, else
// libpq's defaults: the local socket folder (localhost on Windows), 5432, the login's name, the user's name.
ServerIdentity server_identity(const QString& conninfo);

} // namespace history
