// The server a queue file's records wait for, in a table of its own beside them.
#include "store/server_queue.h"
#include "store/sql_write.h"
#include "store/sqlite_backend.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace history {

// Deleting before inserting leaves one row, so a new mark replaces the earlier one. The three
// statements run in one transaction, and each takes the list of bound values at its own position:
// none for the first two, two for the insert's two placeholders.
WriteResult ServerQueue::mark(const QueueMark& mark) {
    const std::optional<QSqlError> error = write_transaction(
        QSqlDatabase::database(connection_name_, false), begin_immediate,
        {QStringLiteral("CREATE TABLE IF NOT EXISTS queue_server (identity TEXT NOT NULL, name TEXT NOT NULL)"),
         QStringLiteral("DELETE FROM queue_server"), QStringLiteral("INSERT INTO queue_server VALUES (?, ?)")},
        {{}, {}, {mark.identity, mark.name}});
    if (error)
        return failure(QStringLiteral("无法写入（") + error->text().trimmed() + QStringLiteral("）"));
    return {};
}

ReadResult<std::optional<QueueMark>> ServerQueue::marked() {
    if (!is_open_)
        return failure(QStringLiteral("已关闭"));
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    // The table is made only by mark(), so a queue file that was never marked lacks it and
    // selecting from it would be an error. Counting it in sqlite_master first turns that case into
    // a successful read of an empty optional.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'queue_server'")) || !query.next())
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    if (query.value(0).toInt() == 0)
        return std::optional<QueueMark>();
    if (!query.exec(QStringLiteral("SELECT identity, name FROM queue_server")))
        return failure(QStringLiteral("无法读取（") + query.lastError().text().trimmed() + QStringLiteral("）"));
    // A table without rows reads as no mark too.
    if (!query.next())
        return std::optional<QueueMark>();
    return std::optional<QueueMark>(QueueMark{query.value(0).toString(), query.value(1).toString()});
}

} // namespace history
