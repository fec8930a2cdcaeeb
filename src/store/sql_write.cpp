/*
 * Runs a list of statements on one QSqlQuery between the caller's begin statement and a COMMIT.
 * The optional skip test comes right after the begin, so it sees the data under the transaction's
 * own locks, and `commit_if` comes after the last statement. A statement that fails ends the run
 * with a ROLLBACK and its error.
 */
#include "store/sql_write.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

namespace history {

namespace {

std::optional<QSqlError> rolled_back(QSqlQuery& query) {
    // Read before the ROLLBACK, since the next exec on the same query replaces its last error.
    const QSqlError error = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    return error;
}

} // namespace

std::optional<QSqlError> write_transaction(const QSqlDatabase& database, const QString& begin,
                                           const QStringList& statements, const QList<QVariantList>& values,
                                           const std::function<bool(QSqlQuery&)>& skip, int* changed,
                                           const std::function<bool()>& commit_if) {
    QSqlQuery query(database);
    if (!query.exec(begin))
        return query.lastError();
    if (skip && skip(query)) {
        query.exec(QStringLiteral("COMMIT"));
        return std::nullopt;
    }
    for (qsizetype i = 0; i < statements.size(); ++i) {
        // A statement run again with other values, as for many records, is prepared once.
        if ((i == 0 || statements[i] != statements[i - 1]) && !query.prepare(statements[i]))
            return rolled_back(query);
        // `value(i)` gives an empty list past the end, so statements without placeholders need no
        // entry in `values`.
        const QVariantList bound = values.value(i);
        for (qsizetype value = 0; value < bound.size(); ++value)
            query.bindValue(int(value), bound[value]);
        if (!query.exec())
            return rolled_back(query);
        // Qt reports -1 when the number is unknown; the count must not fall. It adds to what the
        // caller passed in.
        if (changed)
            *changed += std::max(query.numRowsAffected(), 0);
    }
    if (commit_if && !commit_if()) {
        query.exec(QStringLiteral("ROLLBACK"));
        return QSqlError(QString(), QStringLiteral("not committed: the writing was given up"),
                         QSqlError::TransactionError);
    }
    // A failed commit can leave the transaction open, as SQLite does when busy, so it is rolled
    // back as well.
    if (!query.exec(QStringLiteral("COMMIT")))
        return rolled_back(query);
    return std::nullopt;
}

} // namespace history
