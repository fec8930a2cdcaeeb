#pragma once

#include "store/store_failure.h"
#include "store/stranded_queues.h"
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

class ServerSender;
class Store;

// Appends records to the history file on a thread of its own, with a connection of its own, so that a search
// never waits for the disk or for another instance holding the file. The file is opened by the first record;
// records are written in the order given, each in its own transaction. The first failure ends the writing:
// what waits then, and what is given after it, is dropped.
//
// For a team's server, records go through the local queue (ServerSender), all that wait queued in one transaction
// and sent in batches. The queue sends what an earlier run left as soon as the writer starts: a server away is no
// failure, and one that refuses for good is reported once, after which records are still kept in the queue. Only a
// queue that cannot be written ends the writing as above.
class RecordWriter {
public:
    struct Events {
        std::function<void()> written;                      // on the writer's thread, after each record
        std::function<void(const Failure& failure)> failed; // on the writer's thread, once, its connection closed
    };

    // What waits for a team's server.
    struct ServerWait {
        int records = 0;
        std::optional<Failure> away;    // why the last try did not reach it, while it is away
        QueuesElsewhere elsewhere = {}; // what waits in the user's queues for other servers
    };

    RecordWriter(HistoryLocation place, Events events);
    // Writes what was given before it returns; for a team's server, keeps it in the queue without trying the
    // server, which the next program sends.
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
    // For a team's server: from now on records are only kept in the queue, never sent, so that whoever waits for
    // them waits for the disk alone (no more than a send under way).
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
    using Clock = threads::SerialWorker::Clock;

    // Whether the writer has something to do. With mutex_ held, as for each function below that is given the lock.
    bool woken() const;
    // Has the writer's thread serve() unless it is about to.
    void wake_locked();
    // On the writer's thread: writes what waits, and tries the server when asked, unless there is nothing to do.
    void serve();
    // On the writer's thread, once the server's pause is over: tries it again, unless woken since.
    void retry(Clock::time_point due);
    // On the writer's thread: writes and tries the server as long as there is something to do, then has it tried
    // again once its pause is over, while it is away.
    void write_while_woken(std::unique_lock<std::mutex>& lock);
    // Takes the next records: one for a file, all that wait (up to a batch) for a team's server.
    std::vector<Pending> take_batch();
    // On the writer's thread, the lock released: writes the records (none: tries the server) and tells the events.
    WriteResult write(std::vector<Pending>& batch);
    // Opens the store at the first record; a failure closes it.
    WriteResult write_one(const Pending& record);
    // Takes in what writing `records` gave; false once the writing has ended.
    bool note(const WriteResult& written, size_t records);

    const HistoryLocation location_;
    const Events events_;
    std::mutex mutex_;
    std::deque<Pending> pending_;
    bool serve_posted_ = false; // a serve() is queued that has not begun
    bool closing_ = false;
    bool ended_ = false;   // nothing more is written
    bool try_now_ = false; // a team's server: send what waits now, away or not
    bool queued_elsewhere_ = false;
    bool queuing_only_ = false; // a team's server: keep records in the queue, send nothing
    int unwritten_ = 0;
    WriteResult written_;
    ServerWait server_wait_;
    // The writer's thread's alone: made, used and closed there, as a connection must be.
    std::unique_ptr<Store> store_;
    std::unique_ptr<ServerSender> sender_;
    bool sending_ = false; // false once the server has refused: records are then only kept
    bool failure_told_ = false;
    std::optional<Clock::time_point> retry_at_; // when the server is tried again, as posted last
    threads::SerialWorker worker_;              // last: its jobs reach the members above
};

} // namespace history
