/*
 * Goes through the queue files lying beside the chosen server's queue, moves the records meant for
 * that same server into it, and counts those meant for others. The chosen queue is marked with its
 * identity first, and each other file is then judged by its own mark, or by its path when it has
 * none. The totals returned are what waiting_elsewhere_text turns into a message.
 */
#include "store/stranded_queues.h"

#include "store/server_identity.h"
#include "store/server_queue.h"

#include <QDir>
#include <QFileInfo>

namespace history {

namespace {

// Limits how many records are held in memory at once; 2500 records move in batches of 1000, 1000
// and 500, and a fourth, empty read ends the loop.
constexpr int records_per_move = 1000;

// Oldest first, each batch added before it is removed: a program ended part way leaves a record in both, and the
// server keeps it once by its id.
bool move_records(ServerQueue& from, ServerQueue& to) {
    for (;;) {
        const ReadResult<std::vector<QueuedRecord>> oldest = from.oldest(records_per_move);
        if (!oldest.ok())
            return false;
        if (oldest.rows().empty())
            return true;
        // The removal covers the positions from first to last of the batch, so it relies on
        // `oldest` returning them in order. When the add fails, `||` stops before the removal and
        // the source keeps its records.
        if (!to.add_all(oldest.rows()) || !from.remove(oldest.rows().front().position, oldest.rows().back().position))
            return false;
    }
}

} // namespace

QString waiting_elsewhere_text(const QueuesElsewhere& elsewhere) {
    if (elsewhere.records <= 0)
        return {};
    return QStringLiteral("另有 %1 次搜索暂存在本机，等待发往另一个团队服务器（%2），选用该服务器记录时发送。")
        .arg(elsewhere.records)
        .arg(elsewhere.servers.join(QStringLiteral("；")));
}

QueuesElsewhere gather_stranded_queues(const Server& server, ServerQueue& queue) {
    QueuesElsewhere elsewhere;
    const QString identity = server_identity(server.conninfo).key();
    if (!queue.mark({identity, server_name(server.conninfo)}))
        return elsewhere;
    const QDir folder = QFileInfo(queue.path()).absoluteDir();
    // Both paths are made absolute in the same way as those of the listed files, since they are
    // compared as plain text.
    const QString named_by_text = QFileInfo(queue_path_by_text(folder.path(), server.conninfo)).absoluteFilePath();
    const QString own = QFileInfo(queue.path()).absoluteFilePath();
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("server-queue-*.sqlite")}, QDir::Files)) {
        const QString path = file.absoluteFilePath();
        if (path == own)
            continue;
        ServerQueue other(path);
        if (!other.open())
            continue;
        const ReadResult<int> size = other.size();
        const ReadResult<std::optional<QueueMark>> mark = other.marked();
        if (!size.ok() || size.rows() == 0 || !mark.ok())
            continue;
        // A mark decides alone when there is one; the path is compared only for an unmarked file.
        const bool same_server = mark.rows() ? mark.rows()->identity == identity : path == named_by_text;
        if (same_server && move_records(other, queue))
            continue;
        // A queue of the same server whose move failed also gets here, but is not counted as
        // waiting elsewhere.
        if (!same_server) {
            elsewhere.records += size.rows();
            elsewhere.servers.append(mark.rows() ? mark.rows()->name : QDir::toNativeSeparators(path));
        }
        if (!queue.size().ok())
            break; // the queue of the server chosen has failed: its sender says so
    }
    return elsewhere;
}

} // namespace history
