#pragma once

#include "store/store_failure.h"
#include "store/team_server.h"
#include "values/findings.h"

#include <QDateTime>
#include <QSqlError>
#include <QString>

#include <optional>
#include <vector>

namespace history {

// Which server a queue's records wait for, as the queue file keeps it.
struct QueueMark {
    QString identity; // ServerIdentity::key()
    QString name;     // the server as messages name it
};

// A search bound for a team's server, as it waits for it.
struct QueuedRecord {
    qint64 position = 0; // in the queue: later records have larger ones
    Origin origin;
    QDateTime searched_at;
    search::Findings found;
};

// The records bound for a team's server that it has not taken yet, in the order they were made, kept in a SQLite
// file of their own in the user's data folder so that neither a server away nor a program closed loses them.
// Every program of the user that records to the same server shares the file, and any of them sends what it holds.
// Records the server cannot take are set aside in the same file, never sent again. One connection, used on the
// thread that opened it; after a failure it is closed and of no further use.
class ServerQueue {
public:
    explicit ServerQueue(QString path);
    ~ServerQueue();
    ServerQueue(const ServerQueue&) = delete;
    ServerQueue& operator=(const ServerQueue&) = delete;

    WriteResult open();
    // A record whose id waits already is not queued again: it is the same search, made again after a program
    // ended between queueing it and noting it elsewhere (a mining run).
    WriteResult add(const QueuedRecord& record);
    // In one transaction.
    WriteResult add_all(const std::vector<QueuedRecord>& records);
    // Up to `count` of the oldest records still waiting, oldest first.
    ReadResult<std::vector<QueuedRecord>> oldest(int count);
    // Takes the records the server has taken off the queue, from position `first` to `last`: those of a call to
    // oldest(), which no record added since can fall between. One taken already (by another program) is no failure.
    WriteResult remove(qint64 first, qint64 last);
    // Moves the record from the queue to the records set aside, with the reason the server gave: it is never sent
    // again, and blocks no other. One taken off the queue already (set aside by another program) is no failure;
    // `moved` says whether this call moved it.
    WriteResult set_aside(const QueuedRecord& record, const QString& reason, bool* moved = nullptr);
    ReadResult<int> size();
    ReadResult<int> set_aside_count();
    // The server the records wait for, kept in the file (queue_mark.cpp), so that a program that finds the file
    // among the user's queues knows whose they are; a queue made before queues were marked has none.
    WriteResult mark(const QueueMark& mark);
    ReadResult<std::optional<QueueMark>> marked();
    void close();

    const QString& path() const { return path_; }

private:
    ReadResult<int> count(const QString& table);
    Failure failure(const QString& reason);

    QString path_;
    QString connection_name_;
    bool is_open_ = false;
};

// Where the records bound for this server wait: a file in the user's data folder named after the server the
// connection string reaches (server_identity.h), so that records wait for the server they were made for, however
// its string is written; empty when there is no data folder.
QString default_queue_path(const QString& conninfo);
// Where they waited in `folder` before, when queues were named after the connection string's text.
QString queue_path_by_text(const QString& folder, const QString& conninfo);

// Where this person's mining runs with the server are kept: beside its queue, named like it; empty without a queue.
QString mining_run_path(const Server& server);

// Where this person's edits of the word lists bound for the server wait: beside its queue, named like it; empty
// without a queue.
QString word_edits_path(const Server& server);

} // namespace history
