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

// Runs `statements` with their bound values as one write transaction, begun by `begin` (the engine's way of
// taking its locks), unless `skip`, asked inside it, says that they are not to be run (another connection did the
// work already, or took away what they would change); the error of the first statement that fails. `changed`,
// when given, counts the rows the statements changed. `commit_if`, when given, is asked before the commit: false
// rolls the transaction back, with an error saying so.
std::optional<QSqlError> write_transaction(const QSqlDatabase& database, const QString& begin,
                                           const QStringList& statements, const QList<QVariantList>& values = {},
                                           const std::function<bool(QSqlQuery&)>& skip = {}, int* changed = nullptr,
                                           const std::function<bool()>& commit_if = {});

} // namespace history
