#pragma once

#include "history/store_failure.h"
#include "history/team_server.h"
#include "search/findings.h"

#include <QDateTime>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace history {

class Store;

// Appends records to the history file (or a team's server) on a thread of its own, with a connection of its own, so
// that a search never waits for the disk or for another instance holding the file. The file is opened by the first
// record; records are written in the order given, each in its own transaction. The first failure ends the writing: what
// waits then, and what is given after it, is dropped.
class RecordWriter {
public:
    struct Events {
        std::function<void()> written;                      // on the writer's thread, after each record
        std::function<void(const Failure& failure)> failed; // on the writer's thread, once, its connection closed
    };

    RecordWriter(Place place, Events events);
    // Writes what was given before it returns.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Queues the record. The writer starts on it at wake() or wait_until_written(), or at once when a few records
    // are waiting: waking the writer's sleeping thread costs more than the rest of a record, and a caller in a
    // hurry can leave it to a quieter moment.
    void add(search::Findings found, QDateTime searched_at);
    void wake();
    // Returns once every record given so far is written or dropped; the failure, if any. The writer runs at the
    // priority of the thread that made it and its work per record is small, so this is a short wait.
    Written wait_until_written();
    // Drops the records waiting, leaving only the one under way: for a file that has just failed, where each
    // could wait out the busy timeout.
    void drop_pending();
    // The records given that were not written: dropped, or failed.
    int unwritten();

private:
    struct Pending {
        search::Findings found;
        QDateTime searched_at;
    };

    void write_all();
    // Opens the store at the first record; a failure closes it.
    Written write_one(std::unique_ptr<Store>& store, const Pending& record) const;

    const Place place_;
    const Events events_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pending> pending_;
    bool writing_ = false;
    bool closing_ = false;
    int unwritten_ = 0;
    Written written_;
    std::thread thread_;
};

} // namespace history
