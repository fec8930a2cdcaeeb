#pragma once

#include "store/server_sending.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "threads/serial_worker.h"
#include "values/findings.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace history {

class ServerQueue;
class ServerSending;
class Store;

// Appends records to the history file on a thread of its own, with a connection of its own, so that a search
// never waits for the disk or for another instance holding the file. The file is opened by the first record;
// records are written in the order given, each in its own transaction. The first failure ends the writing:
// what waits then, and what is given after it, is dropped.
//
// For a team's server, the writer's thread puts records in the local queue file, all that wait in one transaction,
// and a thread of the queue's own sends them (ServerSending), so that a record is on disk within moments of being
// given however long a send takes. The queue sends what an earlier run left as soon as the writer starts: a server
// away is no failure, and one that refuses for good is reported once, after which records are still kept in the
// queue. Only a queue that cannot be written ends the writing as above.
class RecordWriter {
public:
    struct Events {
        std::function<void()> written;                      // on the writer's thread, after each record
        std::function<void(const Failure& failure)> failed; // once, from the thread that met it, its connection closed
        // A team's server: on the sending thread, after records reached it, and when it could not take some.
        std::function<void()> sent = {};
        std::function<void(const std::vector<SetAside>& set_aside)> set_aside = {};
    };

    using ServerWait = history::ServerWait;

    RecordWriter(HistoryLocation place, Events events);
    // Writes what was given before it returns; for a team's server, keeps it in the queue without trying the
    // server, which the next program sends, but waits for a send under way unless queue_without_sending() was
    // called.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Queues the record. The writer starts on it at wake() or wait_until_written(), or at once when a few records
    // are waiting: waking the writer's sleeping thread costs more than the rest of a record, and a caller in a
    // hurry can leave it to a quieter moment.
    void add(search::Findings found, QDateTime searched_at);
    void wake();
    // For a team's server: records were put in its queue by another part of this program (a mining run), to be
    // sent as this writer's own are, unless the server is waiting out its pause.
    void send_queued();
    // Returns once every record given so far is written or dropped (for a team's server: queued, and sending what
    // waits tried once more); the failure, if any. The writer runs at the priority of the thread that made it and
    // its work per record is small, so this is a short wait, but for a server away as long as its connect timeout.
    WriteResult wait_until_written();
    // Returns once every record given so far is written or dropped, for a team's server once it is in the queue
    // file, whatever the server does meanwhile; the failure of the file or the queue, if any.
    WriteResult wait_until_queued();
    // For a team's server: from now on records are only kept in the queue, never sent, so that whoever waits for
    // them waits for the disk alone; a send under way ends on its own.
    void queue_without_sending();
    // Drops the records waiting, leaving only the one under way: for a file that has just failed, where each
    // could wait out the busy timeout.
    void drop_pending();
    // The records given that were not written: dropped, or failed.
    int unwritten();
    ServerWait server_wait();

private:
    struct Pending {
        search::Findings found;
        QDateTime searched_at;
        QUuid id; // for a team's server
    };

    // Has the writer's thread serve() unless it is about to. With mutex_ held, as for each function below that is
    // given the lock.
    void wake_locked();
    // On the writer's thread: writes what waits.
    void serve();
    // Takes the next records: one for a file, all that wait (up to a batch) for a team's server.
    std::vector<Pending> take_batch();
    // On the writer's thread, the lock released: writes the records, has the queue sent unless told not to, and
    // tells the events.
    WriteResult write(std::vector<Pending>& batch, bool then_send);
    // Opens the store at the first record; a failure closes it.
    WriteResult write_one(const Pending& record);
    // Puts the records in a team server's queue, opened at the first.
    WriteResult queue_all(std::vector<Pending>& batch, bool then_send);
    // Takes in what writing `records` gave.
    void note(const WriteResult& written, size_t records);
    // Tells the first failure, of the file, the queue or the server, from whichever thread met it.
    void tell_failure(const Failure& failure);

    const HistoryLocation location_;
    const Server* const server_; // into location_; null for a file
    const Events events_;
    std::mutex mutex_;
    std::deque<Pending> pending_;
    bool serve_posted_ = false; // a serve() is queued that has not begun
    bool ended_ = false;        // nothing more is written
    bool queuing_only_ = false; // a team's server: keep records in the queue, send nothing
    bool failure_told_ = false;
    int unwritten_ = 0;
    WriteResult written_;
    // The writer's thread's alone: made, used and closed there, as a connection must be.
    std::unique_ptr<Store> store_;
    std::unique_ptr<ServerQueue> queue_;
    std::unique_ptr<ServerSending> sending_; // a team's server
    threads::SerialWorker worker_;           // last: its jobs reach the members above
};

} // namespace history
