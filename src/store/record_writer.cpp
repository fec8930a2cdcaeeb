#include "store/record_writer.h"

#include "store/history_store.h"
#include "store/server_sender.h"

#include <future>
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
      worker_(threads::StopRule::drain, {}, [this] {
          store_.reset();
          sender_.reset();
      }) {
    if (!std::holds_alternative<Server>(location_))
        return;
    // The queue sends what an earlier run left as soon as the writer starts.
    const std::lock_guard lock(mutex_);
    serve_posted_ = true;
    worker_.post([this] {
        sender_ = std::make_unique<ServerSender>(std::get<Server>(location_));
        sending_ = true;
        serve();
    });
}

RecordWriter::~RecordWriter() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        queuing_only_ = true;
        wake_locked();
    }
    worker_.stop();
}

void RecordWriter::add(search::Findings found, QDateTime searched_at) {
    const std::lock_guard lock(mutex_);
    if (ended_) {
        ++unwritten_;
        return;
    }
    pending_.push_back({std::move(found), std::move(searched_at),
                        std::holds_alternative<Server>(location_) ? QUuid::createUuid() : QUuid()});
    if (pending_.size() >= records_before_waking)
        wake_locked();
}

void RecordWriter::wake() {
    const std::lock_guard lock(mutex_);
    wake_locked();
}

void RecordWriter::send_queued() {
    const std::lock_guard lock(mutex_);
    queued_elsewhere_ = std::holds_alternative<Server>(location_) && !ended_;
    wake_locked();
}

WriteResult RecordWriter::wait_until_written() {
    {
        const std::lock_guard lock(mutex_);
        try_now_ = std::holds_alternative<Server>(location_) && !ended_ && !queuing_only_;
        wake_locked();
    }
    // The writer's jobs run in order: this one runs once what was asked above is done.
    std::promise<void> reached;
    worker_.post([&reached] { reached.set_value(); });
    reached.get_future().wait();
    const std::lock_guard lock(mutex_);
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

bool RecordWriter::woken() const {
    return !pending_.empty() || closing_ || try_now_ || queued_elsewhere_;
}

void RecordWriter::wake_locked() {
    if (serve_posted_ || ended_ || !woken())
        return;
    serve_posted_ = true;
    worker_.post([this] { serve(); });
}

void RecordWriter::serve() {
    std::unique_lock lock(mutex_);
    serve_posted_ = false;
    // Nothing to do any more: the writer waits on, for the end of the server's pause too.
    if (!ended_ && woken())
        write_while_woken(lock);
}

void RecordWriter::retry(Clock::time_point due) {
    if (retry_at_ != due)
        return; // another time was set since, or none
    retry_at_.reset();
    std::unique_lock lock(mutex_);
    if (ended_)
        return;
    if (!woken())
        try_now_ = true;
    write_while_woken(lock);
}

void RecordWriter::write_while_woken(std::unique_lock<std::mutex>& lock) {
    do {
        if (pending_.empty() && closing_)
            return;
        sending_ = sending_ && !queuing_only_;
        if (pending_.empty() && !try_now_) {
            // Only records queued elsewhere: a server away is tried again when its pause is over.
            queued_elsewhere_ = false;
            if (!sending_ || sender_->server_away())
                continue;
        }
        std::vector<Pending> batch = take_batch();
        // A try asked for while this one runs is another try: whoever asked waits for one that began after.
        if (batch.empty())
            try_now_ = false;
        lock.unlock();
        const WriteResult written = write(batch);
        lock.lock();
        if (!note(written, batch.size())) {
            retry_at_.reset(); // nothing more is written
            return;
        }
    } while (woken());
    sending_ = sending_ && !queuing_only_;
    if (!sending_ || !sender_->server_away()) {
        retry_at_.reset();
    } else if (retry_at_ != sender_->next_try()) {
        const Clock::time_point due = sender_->next_try();
        retry_at_ = due;
        worker_.post_at(due, [this, due](const std::stop_token&) { retry(due); });
    }
}

std::vector<RecordWriter::Pending> RecordWriter::take_batch() {
    // A team's server takes what waits at once: one transaction for the queue, and few for the server.
    std::vector<Pending> batch;
    while (!pending_.empty() && (batch.empty() || (sender_ && batch.size() < records_per_batch))) {
        batch.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    return batch;
}

WriteResult RecordWriter::write(std::vector<Pending>& batch) {
    WriteResult written;
    if (!sender_) {
        written = write_one(batch.front());
    } else if (!batch.empty()) {
        std::vector<QueuedRecord> records;
        records.reserve(batch.size());
        for (Pending& record : batch)
            records.push_back({0,
                               {record.id, sender_->user_name(), sender_->machine_name()},
                               record.searched_at,
                               std::move(record.found)});
        written = sending_ ? sender_->add(records) : sender_->keep(records);
    } else if (sending_) {
        written = sender_->send_waiting();
    }
    // Told before the record counts as done, so that whoever waited for it has heard the news too.
    if (written)
        for (size_t i = 0; i < batch.size(); ++i)
            events_.written();
    if (!written && !failure_told_) {
        failure_told_ = true;
        events_.failed(written.failure());
    }
    return written;
}

bool RecordWriter::note(const WriteResult& written, size_t records) {
    if (sender_)
        server_wait_ = {sender_->waiting(), sender_->away(), sender_->elsewhere()};
    if (written_ && !written)
        written_ = written;
    const bool refused = sender_ && !written && written.failure().on_server;
    if (refused) {
        sending_ = false;
        try_now_ = false;
    }
    if (!written && !refused) {
        ended_ = true;
        try_now_ = false;
        unwritten_ += int(records + pending_.size());
        pending_.clear();
    }
    return !ended_;
}

WriteResult RecordWriter::write_one(const Pending& record) {
    WriteResult written;
    if (!store_) {
        store_ = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, location_);
        written = open_patiently(*store_);
    }
    if (written)
        written = store_->append(record.found, record.searched_at);
    if (!written)
        store_.reset();
    return written;
}

} // namespace history
