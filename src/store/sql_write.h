#pragma once

#include <QList>
#include <QSqlError>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class QSqlDatabase;
class QSqlQuery;

namespace history {

// SQLite's primary result code; Qt hands over the extended one as text.
int result_code(const QSqlError& error);

inline constexpr int sqlite_busy = 5;
inline constexpr int sqlite_locked = 6;
inline constexpr int sqlite_corrupt = 11;
inline constexpr int sqlite_notadb = 26;

// Runs `statements` with their bound values as one write transaction, unless `skip`, asked inside it, says that
// they are not to be run (another connection did the work already, or took away what they would change); the
// error of the first statement that fails. `changed`, when given, counts the rows the statements changed.
std::optional<QSqlError> write_transaction(const QSqlDatabase& database, const QStringList& statements,
                                           const QList<QVariantList>& values = {},
                                           const std::function<bool(QSqlQuery&)>& skip = {}, int* changed = nullptr);

} // namespace history
