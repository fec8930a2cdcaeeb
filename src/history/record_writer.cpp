#include "history/record_writer.h"

#include "history/history_store.h"

#include <memory>

namespace history {

namespace {

// Records a writer left asleep may hold: few enough to be nothing in memory, however long nobody wakes it.
constexpr size_t records_before_waking = 8;

} // namespace

RecordWriter::RecordWriter(Place place, Events events)
    : place_(std::move(place)), events_(std::move(events)), thread_([this] { write_all(); }) {}

RecordWriter::~RecordWriter() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RecordWriter::add(search::Findings found, QDateTime searched_at) {
    bool wake_now = false;
    {
        const std::lock_guard lock(mutex_);
        if (!written_) {
            ++unwritten_;
            return;
        }
        pending_.push_back({std::move(found), std::move(searched_at)});
        wake_now = pending_.size() >= records_before_waking;
    }
    if (wake_now)
        changed_.notify_all();
}

void RecordWriter::wake() {
    changed_.notify_all();
}

Written RecordWriter::wait_until_written() {
    wake();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
    return written_;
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

void RecordWriter::write_all() {
    // Made, used and closed on this thread: a connection belongs to the thread that opened it.
    std::unique_ptr<Store> store;
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !pending_.empty() || closing_; });
        if (pending_.empty())
            return;
        const Pending next = std::move(pending_.front());
        pending_.pop_front();
        writing_ = true;
        lock.unlock();

        const Written written = write_one(store, next);
        // Told before the record counts as done, so that whoever waited for it has heard the news too.
        if (written)
            events_.written();
        else
            events_.failed(written.failure());

        lock.lock();
        writing_ = false;
        if (!written) {
            written_ = written;
            unwritten_ += 1 + int(pending_.size());
            pending_.clear();
        }
        changed_.notify_all();
        if (!written) {
            // Nothing more is written; only the close is waited for.
            changed_.wait(lock, [this] { return closing_; });
            return;
        }
    }
}

Written RecordWriter::write_one(std::unique_ptr<Store>& store, const Pending& record) const {
    Written written;
    if (!store) {
        store = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, place_);
        written = open_patiently(*store);
    }
    if (written)
        written = store->append(record.found, record.searched_at);
    if (!written)
        store.reset();
    return written;
}

} // namespace history
