/*
 * Moves records from any caller's thread to disk through pending_, which mutex_ guards together
 * with the flags. A wake posts one serve() job; it takes batches under the lock, writes them with
 * the lock released and notes each result. A file gets its records through write_one(), a team's
 * server through queue_all(), which then prompts the sending. A failed write sets ended_, after
 * which add() only counts what it is given.
 */
#include "store/record_writer.h"

#include "store/history_store.h"
#include "store/server_queue.h"
#include "store/server_sending.h"

#include <future>
#include <memory>
#include <utility>
#include <vector>

namespace history {

namespace {

// Records a writer left asleep may hold: few enough to be nothing in memory, however long nobody wakes it.
constexpr size_t records_before_waking = 8;

// Records bound for a team's server queued in one transaction: as many as a burst of searches gives, and still
// little memory.
constexpr size_t records_per_batch = 1000;

} // namespace

// The server pointer must look into location_, not the parameter, which has been moved from by
// then; this relies on location_ being declared before server_.
RecordWriter::RecordWriter(HistoryLocation place, Events events)
    : location_(std::move(place)), server_(std::get_if<Server>(&location_)), events_(std::move(events)),
      worker_(threads::StopRule::drain, {}, [this] {
          store_.reset();
          queue_.reset();
      }) {
    if (!server_)
        return;
    sending_ = std::make_unique<ServerSending>(
        *server_, ServerSending::Events{[this] {
                                            if (events_.sent)
                                                events_.sent();
                                        },
                                        [this](const Failure& failure) { tell_failure(failure); },
                                        [this](const std::vector<SetAside>& set_aside) {
                                            if (events_.set_aside)
                                                events_.set_aside(set_aside);
                                        }});
    // The queue sends what an earlier run left as soon as the writer starts.
    sending_->send();
}

RecordWriter::~RecordWriter() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock before waking, so that the batches taken from here on are queued
        // without prompting a send.
        queuing_only_ = true;
        wake_locked();
    }
    // The worker drains first, since its last jobs still use sending_ to report how many records
    // wait.
    worker_.stop();
    sending_.reset();
}

void RecordWriter::add(search::Findings found, QDateTime searched_at) {
    const std::lock_guard lock(mutex_);
    if (ended_) {
        ++unwritten_;
        return;
    }
    // The id is made once, as the record is given, and goes into the queue with it; a record for a
    // file keeps a null id.
    pending_.push_back({std::move(found), std::move(searched_at), server_ ? QUuid::createUuid() : QUuid()});
    if (pending_.size() >= records_before_waking)
        wake_locked();
}

void RecordWriter::wake() {
    const std::lock_guard lock(mutex_);
    wake_locked();
}

void RecordWriter::send_queued() {
    {
        const std::lock_guard lock(mutex_);
        if (!server_ || ended_ || queuing_only_)
            return;
    }
    sending_->send();
}

WriteResult RecordWriter::wait_until_queued() {
    {
        const std::lock_guard lock(mutex_);
        wake_locked();
    }
    // The writer's jobs run in order: this one runs once what was asked above is done.
    std::promise<void> reached;
    worker_.post([&reached] { reached.set_value(); });
    reached.get_future().wait();
    const std::lock_guard lock(mutex_);
    return written_;
}

WriteResult RecordWriter::wait_until_written() {
    const WriteResult queued = wait_until_queued();
    {
        const std::lock_guard lock(mutex_);
        // After a failed queue, or once sending is off, the queue's own result is the answer and
        // the server isn't tried.
        if (!server_ || ended_ || queuing_only_)
            return queued;
    }
    return sending_->try_now();
}

void RecordWriter::queue_without_sending() {
    {
        const std::lock_guard lock(mutex_);
        queuing_only_ = true;
    }
    // Called with the lock released, because the sending thread may need mutex_ to tell a failure.
    // For a file there is no sending to stop.
    if (sending_)
        sending_->stop();
}

void RecordWriter::drop_pending() {
    const std::lock_guard lock(mutex_);
    // The batch being written has already left pending_, so it isn't counted here. Records added
    // later are still accepted.
    unwritten_ += int(pending_.size());
    pending_.clear();
}

int RecordWriter::unwritten() {
    const std::lock_guard lock(mutex_);
    return unwritten_;
}

RecordWriter::ServerWait RecordWriter::server_wait() {
    return sending_ ? sending_->wait() : ServerWait();
}

void RecordWriter::wake_locked() {
    if (serve_posted_ || ended_ || pending_.empty())
        return;
    serve_posted_ = true;
    worker_.post([this] { serve(); });
}

void RecordWriter::serve() {
    std::unique_lock lock(mutex_);
    // Cleared before the loop, so a wake during a write posts another serve(); if this one has
    // emptied pending_ by then, that one finds nothing and returns.
    serve_posted_ = false;
    while (!ended_ && !pending_.empty()) {
        std::vector<Pending> batch = take_batch();
        // Read under the lock for each batch, so queue_without_sending() takes effect from the
        // next batch.
        const bool then_send = !queuing_only_;
        lock.unlock();
        const WriteResult written = write(batch, then_send);
        lock.lock();
        note(written, batch.size());
    }
}

std::vector<RecordWriter::Pending> RecordWriter::take_batch() {
    // A team's server takes what waits at once: one transaction for the queue, and few for the server.
    std::vector<Pending> batch;
    // The first test lets a file have exactly one record. With 2500 waiting, a server's batches
    // are 1000, 1000 and 500, while a file takes 2500 batches of one.
    while (!pending_.empty() && (batch.empty() || (server_ && batch.size() < records_per_batch))) {
        batch.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    return batch;
}

WriteResult RecordWriter::write(std::vector<Pending>& batch, bool then_send) {
    // The events run without mutex_, so a handler may call back into the writer. The written and
    // failed handlers must be set, as they are called untested, unlike sent and set_aside.
    const WriteResult written = server_ ? queue_all(batch, then_send) : write_one(batch.front());
    // Told before the record counts as done, so that whoever waited for it has heard the news too.
    if (written)
        for (size_t i = 0; i < batch.size(); ++i)
            events_.written();
    else
        tell_failure(written.failure());
    return written;
}

WriteResult RecordWriter::queue_all(std::vector<Pending>& batch, bool then_send) {
    WriteResult queued;
    if (!queue_) {
        queue_ = std::make_unique<ServerQueue>(server_->queue_path);
        queued = queue_->open();
    }
    std::vector<QueuedRecord> records;
    records.reserve(batch.size());
    for (Pending& record : batch)
        records.push_back(
            {0, {record.id, server_->user_name, server_->machine_name}, record.searched_at, std::move(record.found)});
    if (queued)
        queued = queue_->add_all(records);
    // Dropping the queue here closes its connection before write() tells the failure.
    if (!queued) {
        queue_.reset();
        return queued;
    }
    // The records are in the queue already, so a count that can't be read is passed over instead
    // of failing the batch.
    if (const ReadResult<int> waiting = queue_->size(); waiting.ok())
        sending_->note_waiting(waiting.rows());
    if (then_send)
        sending_->send();
    return queued;
}

void RecordWriter::tell_failure(const Failure& failure) {
    {
        const std::lock_guard lock(mutex_);
        // Both the writer's and the sending thread come here; the exchange under the lock lets
        // only the first one through.
        if (std::exchange(failure_told_, true))
            return;
    }
    events_.failed(failure);
}

void RecordWriter::note(const WriteResult& written, size_t records) {
    if (written)
        return;
    if (written_)
        written_ = written;
    ended_ = true;
    // The whole failed batch counts as unwritten along with what waits: a batch of 3 failing with
    // 5 behind it adds 8.
    unwritten_ += int(records + pending_.size());
    pending_.clear();
}

WriteResult RecordWriter::write_one(const Pending& record) {
    WriteResult written;
    if (!store_) {
        store_ = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, location_);
        written = open_patiently(*store_);
    }
    // With the store already open, written still holds its default, which counts as success, so
    // the append goes ahead.
    if (written)
        written = store_->append(record.found, record.searched_at);
    if (!written)
        store_.reset();
    return written;
}

} // namespace history
