/*
 * Turns the journal's calls into jobs for one worker thread, which alone touches the records, so
 * that reads and writes keep the order they were posted in. Two flags carry the outcome back:
 * ended_ refuses new writes on the caller's side, and failed_ makes jobs already queued do
 * nothing. A write's result therefore shows up only in a later call's return value. The server's
 * wait is copied out under the mutex after each write that runs.
 */
#include "store/queued_mining_journal.h"

#include <future>

namespace history {

QueuedMiningJournal::QueuedMiningJournal(HistoryLocation place, MiningRecords::Events events,
                                         threads::SerialWorker::PostBack post_back)
    : records_(std::move(place), std::move(events)), worker_(threads::StopRule::drain, std::move(post_back), [this] {
          // The connections were opened on this thread and are closed here.
          records_.close();
      }) {}

QueuedMiningJournal::~QueuedMiningJournal() {
    worker_.stop();
}

template <typename Write> bool QueuedMiningJournal::post_write(Write write) {
    if (ended_)
        return false;
    worker_.post([this, write = std::move(write)]() mutable {
        // Writes posted before the failure was known still arrive here. Skipping them keeps the
        // file from getting later steps of a run that misses an earlier one.
        if (failed_)
            return;
        if (!write(records_))
            ended_ = failed_ = true;
        const RecordWriter::ServerWait wait = records_.server_wait();
        const std::lock_guard lock(mutex_);
        server_wait_ = wait;
    });
    return true;
}

std::optional<collect::MiningState> QueuedMiningJournal::read_kept_run() {
    return failed_ ? std::nullopt : records_.unfinished_run();
}

std::optional<collect::MiningState> QueuedMiningJournal::unfinished_run() {
    std::promise<std::optional<collect::MiningState>> kept;
    // The job may refer to the local promise because get() below holds this function until the
    // value is set. A refused job would never set it, so that case returns first.
    if (!worker_.post([this, &kept] { kept.set_value(read_kept_run()); }))
        return std::nullopt;
    return kept.get_future().get();
}

void QueuedMiningJournal::read_unfinished_run(std::function<void(std::optional<collect::MiningState>)> answer) {
    if (!worker_.ask([this] { return read_kept_run(); }, std::move(answer)))
        answer(std::nullopt);
}

bool QueuedMiningJournal::begin(const collect::MiningState& run) {
    // The run is captured by value, as the job can start after the caller's object is gone.
    return post_write([run](MiningRecords& records) { return records.begin(run); });
}

bool QueuedMiningJournal::record(const collect::MinedKeyword& searched,
                                 const std::vector<collect::QueuedKeyword>& queued) {
    return post_write([searched, queued](MiningRecords& records) { return records.record(searched, queued); });
}

bool QueuedMiningJournal::finish() {
    return post_write([](MiningRecords& records) { return records.finish(); });
}

void QueuedMiningJournal::wait_until_written() {
    std::promise<void> reached;
    if (worker_.post([&reached] { reached.set_value(); }))
        reached.get_future().wait();
}

void QueuedMiningJournal::close() {
    // Only ended_ is set, not failed_: writes already queued still run, and the close posted
    // behind them comes last.
    ended_ = true;
    worker_.post([this] { records_.close(); });
}

RecordWriter::ServerWait QueuedMiningJournal::server_wait() {
    const std::lock_guard lock(mutex_);
    return server_wait_;
}

} // namespace history
