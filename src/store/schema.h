#pragma once

#include <QSqlError>
#include <QString>

#include <optional>

class QSqlDatabase;

namespace history {

// The schema version this program writes; older files are migrated forward on opening.
inline constexpr int schema_version = 9;

// Readies the connection and brings the file to schema_version; leaves a file of a newer version alone.
// `version` is the one found.
std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version);

// The file's schema version, PRAGMA user_version, changing nothing.
std::optional<QSqlError> read_schema_version(const QSqlDatabase& database, int& version);

} // namespace history
