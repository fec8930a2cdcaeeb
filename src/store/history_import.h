#pragma once

#include "store/search_record.h"
#include "store/team_server.h"
#include "threads/pooled_thread.h"

#include <QString>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>

namespace history {

struct ImportProgress {
    qint64 done = 0;  // records of the file copied (or found on the server already)
    qint64 total = 0; // records in the file when the import began
};

struct ImportResult {
    enum class End { done, cancelled, failed };
    End end = End::done;
    qint64 read = 0;          // records read from the file
    qint64 added = 0;         // of them, records the server did not have
    int watched = 0;          // keywords of the file's watch list
    QString failure;          // when failed: what failed and why, in Chinese
    bool file_failed = false; // the failure was the file's, not the server's
};

// Copies a person's history file to a team's server: its records, with their times, and its watch list (a keyword
// watched on both keeps the earlier `since`). The file is read a chunk at a time, each chunk written in one
// transaction, so that a history of any length takes little memory. Each record goes under an id made from the
// record itself (imported_record_id), so an import made again, whole or after it was interrupted, adds nothing
// twice. The file is only read, never migrated or changed: an older one is read from a copy brought to this version's
// schema, a newer one refused. `cancelled` is read between chunks: what was written before stays, and importing again
// completes it. Runs on the caller's thread.
ImportResult import_history(const QString& file, const Server& server,
                            const std::function<void(const ImportProgress& progress)>& progressed,
                            const std::atomic<bool>& cancelled);

// The same id for the same record from whichever file: a UUID (version 5) of its keyword, time and findings.
QUuid imported_record_id(const SearchRecord& record);

// import_history() on a thread of its own, started at once. Progress and the result are handed to `events` on that
// thread, as long as the import is not destroyed.
class HistoryImport {
public:
    struct Events {
        std::function<void(const ImportProgress& progress)> progressed;
        std::function<void(const ImportResult& result)> finished;
    };

    HistoryImport(QString file, Server server, Events events);
    // Cancels the import without waiting for the chunk under way (a stalled server may hold it for minutes): it ends
    // on its own thread, untold; importing again completes what it left.
    ~HistoryImport();
    HistoryImport(const HistoryImport&) = delete;
    HistoryImport& operator=(const HistoryImport&) = delete;

    void cancel();

private:
    struct Shared;

    std::shared_ptr<Shared> shared_; // with the import's thread, which may outlive this
    threads::PooledThread thread_;
};

} // namespace history
