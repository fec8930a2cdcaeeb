#include "history/record_writer.h"

#include "history/history_store.h"

#include <memory>

namespace history {

namespace {

// Records a writer left asleep may hold: few enough to be nothing in memory, however long nobody wakes it.
constexpr size_t records_before_waking = 8;

} // namespace

RecordWriter::RecordWriter(QString path, Events events)
    : path_(std::move(path)), events_(std::move(events)), thread_([this] { write_all(); }) {}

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
        if (failure_)
            return;
        pending_.push_back({std::move(found), std::move(searched_at)});
        wake_now = pending_.size() >= records_before_waking;
    }
    if (wake_now)
        changed_.notify_all();
}

void RecordWriter::wake() {
    changed_.notify_all();
}

std::optional<Failure> RecordWriter::wait_until_written() {
    wake();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
    return failure_;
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

        const std::optional<Failure> failure = write_one(store, next);
        // Told before the record counts as done, so that whoever waited for it has heard the news too.
        if (failure)
            events_.failed(*failure);
        else
            events_.written();

        lock.lock();
        writing_ = false;
        if (failure) {
            failure_ = failure;
            pending_.clear();
        }
        changed_.notify_all();
        if (failure) {
            // Nothing more is written; only the close is waited for.
            changed_.wait(lock, [this] { return closing_; });
            return;
        }
    }
}

std::optional<Failure> RecordWriter::write_one(std::unique_ptr<Store>& store, const Pending& record) const {
    std::optional<Failure> failure;
    if (!store) {
        store = std::make_unique<Store>(path_);
        failure = open_patiently(*store);
    }
    if (!failure)
        failure = store->append(record.found, record.searched_at);
    if (failure)
        store.reset();
    return failure;
}

} // namespace history
