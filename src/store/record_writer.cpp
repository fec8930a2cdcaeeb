#include "store/record_writer.h"

#include "store/history_store.h"
#include "store/server_sender.h"

#include <memory>
#include <vector>

namespace history {

namespace {

// Records a writer left asleep may hold: few enough to be nothing in memory, however long nobody wakes it.
constexpr size_t records_before_waking = 8;

// Records bound for a team's server queued in one transaction: as many as a burst of searches gives, and still
// little memory.
constexpr size_t records_per_batch = 1000;

} // namespace

RecordWriter::RecordWriter(HistoryLocation place, Events events)
    : location_(std::move(place)), events_(std::move(events)), try_now_(std::holds_alternative<Server>(location_)),
      thread_([this] { write_all(); }) {}

RecordWriter::~RecordWriter() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        queuing_only_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RecordWriter::add(search::Findings found, QDateTime searched_at) {
    bool wake_now = false;
    {
        const std::lock_guard lock(mutex_);
        if (ended_) {
            ++unwritten_;
            return;
        }
        pending_.push_back({std::move(found), std::move(searched_at),
                            std::holds_alternative<Server>(location_) ? QUuid::createUuid() : QUuid()});
        wake_now = pending_.size() >= records_before_waking;
    }
    if (wake_now)
        changed_.notify_all();
}

void RecordWriter::wake() {
    changed_.notify_all();
}

void RecordWriter::send_queued() {
    {
        const std::lock_guard lock(mutex_);
        queued_elsewhere_ = std::holds_alternative<Server>(location_) && !ended_;
    }
    changed_.notify_all();
}

WriteResult RecordWriter::wait_until_written() {
    std::unique_lock lock(mutex_);
    try_now_ = std::holds_alternative<Server>(location_) && !ended_ && !queuing_only_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return pending_.empty() && !writing_ && !try_now_; });
    return written_;
}

void RecordWriter::queue_without_sending() {
    const std::lock_guard lock(mutex_);
    queuing_only_ = true;
    try_now_ = false;
}

void RecordWriter::drop_pending() {
    const std::lock_guard lock(mutex_);
    unwritten_ += int(pending_.size());
    pending_.clear();
}

int RecordWriter::unwritten() {
    const std::lock_guard lock(mutex_);
    return unwritten_;
}

RecordWriter::ServerWait RecordWriter::server_wait() {
    const std::lock_guard lock(mutex_);
    return server_wait_;
}

void RecordWriter::write_all() {
    // Made, used and closed on this thread: a connection belongs to the thread that opened it.
    std::unique_ptr<Store> store;
    std::unique_ptr<ServerSender> sender;
    if (const Server* server = std::get_if<Server>(&location_))
        sender = std::make_unique<ServerSender>(*server);
    // False once the server has refused: records are then only kept.
    bool sending = sender != nullptr;
    bool failure_told = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto woken = [this] { return !pending_.empty() || closing_ || try_now_ || queued_elsewhere_; };
        sending = sending && !queuing_only_;
        if (sending && sender->server_away()) {
            if (!changed_.wait_until(lock, sender->next_try(), woken))
                try_now_ = true;
        } else {
            changed_.wait(lock, woken);
        }
        if (pending_.empty() && closing_)
            return;
        sending = sending && !queuing_only_;
        if (pending_.empty() && !try_now_) {
            // Only records queued elsewhere: a server away is tried again when its pause is over.
            queued_elsewhere_ = false;
            if (!sending || sender->server_away())
                continue;
        }
        // A team's server takes what waits at once: one transaction for the queue, and few for the server.
        std::vector<Pending> batch;
        while (!pending_.empty() && (batch.empty() || (sender && batch.size() < records_per_batch))) {
            batch.push_back(std::move(pending_.front()));
            pending_.pop_front();
        }
        // A try asked for while this one runs is another try: whoever asked waits for one that began after.
        if (batch.empty())
            try_now_ = false;
        writing_ = true;
        lock.unlock();

        WriteResult written;
        if (!sender) {
            written = write_one(store, batch.front());
        } else if (!batch.empty()) {
            std::vector<QueuedRecord> records;
            records.reserve(batch.size());
            for (Pending& record : batch)
                records.push_back({0,
                                   {record.id, sender->user_name(), sender->machine_name()},
                                   record.searched_at,
                                   std::move(record.found)});
            written = sending ? sender->add(records) : sender->keep(records);
        } else if (sending) {
            written = sender->send_waiting();
        }
        // Told before the record counts as done, so that whoever waited for it has heard the news too.
        if (written)
            for (size_t i = 0; i < batch.size(); ++i)
                events_.written();
        if (!written && !failure_told) {
            failure_told = true;
            events_.failed(written.failure());
        }

        lock.lock();
        writing_ = false;
        if (sender)
            server_wait_ = {sender->waiting(), sender->away()};
        if (written_ && !written)
            written_ = written;
        const bool refused = sender && !written && written.failure().on_server;
        if (refused) {
            sending = false;
            try_now_ = false;
        }
        if (!written && !refused) {
            ended_ = true;
            try_now_ = false;
            unwritten_ += int(batch.size() + pending_.size());
            pending_.clear();
        }
        changed_.notify_all();
        if (ended_) {
            // Nothing more is written; only the close is waited for.
            changed_.wait(lock, [this] { return closing_; });
            return;
        }
    }
}

WriteResult RecordWriter::write_one(std::unique_ptr<Store>& store, const Pending& record) const {
    WriteResult written;
    if (!store) {
        store = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, location_);
        written = open_patiently(*store);
    }
    if (written)
        written = store->append(record.found, record.searched_at);
    if (!written)
        store.reset();
    return written;
}

} // namespace history
