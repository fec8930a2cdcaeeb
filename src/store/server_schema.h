#pragma once

#include <QSqlError>
#include <QtGlobal>

#include <optional>

class QSqlDatabase;

namespace history {

// The schema version this program writes on a team's server, counted apart from the file's; kept in the table
// schema_version.
inline constexpr int server_schema_version = 6;

// The advisory lock that serialises migrations: a number the team's other programs do not use ("kwscout").
inline constexpr qint64 server_migration_lock = 0x6b7773636f7574;

// Brings the server's database to server_schema_version (or an older `target`, as an older program left it), one
// program at a time: the first to connect creates or migrates it while the others wait. Only the team's owner may:
// a member of the database owner's role. Leaves a newer schema alone; `version` is the one found.
std::optional<QSqlError> migrate_server(const QSqlDatabase& database, int& version, int target = server_schema_version);

// Names this connection's records with the name they are shown by and the machine that makes them (the columns'
// defaults); who made them is the server's to say.
std::optional<QSqlError> name_the_recorder(const QSqlDatabase& database, const QString& user_name,
                                           const QString& machine_name);

} // namespace history
