/*
 * Keeps a mining run in the history through a store of its own, opened at the first call that
 * needs it. begin() or unfinished_run() sets run_, the mark by which record() and finish() name
 * their run to the store. Results pass through still_on(), which decides whether recording goes
 * on, and after a failure every later call finds the store closed.
 */
#include "history/mining_records.h"

#include <QDateTime>

namespace history {

MiningRecords::MiningRecords(QString path, Events events) : path_(std::move(path)), events_(std::move(events)) {}

MiningRecords::~MiningRecords() = default;

std::optional<collect::MiningState> MiningRecords::unfinished_run() {
    Store* opened = store();
    if (!opened)
        return std::nullopt;
    Outcome<std::optional<KeptMiningRun>> kept = opened->unfinished_mining();
    if (!kept.ok()) {
        still_on(kept.failure());
        return std::nullopt;
    }
    std::optional<KeptMiningRun> run = std::move(kept).rows();
    if (!run) {
        run_.reset();
        return std::nullopt;
    }
    // Taking over the kept run's mark lets record() go on with that run without begin().
    run_ = run->mark;
    return std::move(run->state);
}

bool MiningRecords::begin(const collect::MiningState& run) {
    Store* opened = store();
    if (!opened)
        return false;
    Outcome<MiningRunMark> begun = opened->begin_mining(run, QDateTime::currentDateTimeUtc());
    if (!begun.ok())
        return still_on(begun.failure());
    run_ = begun.rows();
    return true;
}

bool MiningRecords::record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) {
    Store* opened = store();
    if (!opened)
        return false;
    const QDateTime searched_at = QDateTime::currentDateTimeUtc();
    // Without a mark, as after the run was replaced, the search still goes into the history but
    // not into a run.
    if (!run_)
        return still_on(opened->append(searched.found, searched_at));
    return still_on(opened->record_mining(*run_, searched, queued, searched_at));
}

bool MiningRecords::finish() {
    Store* opened = store();
    if (!opened)
        return false;
    // With no run to mark as finished, there is nothing to write and that counts as success.
    return !run_ || still_on(opened->finish_mining(*run_));
}

void MiningRecords::close() {
    closed_ = true;
    store_.reset();
}

Store* MiningRecords::store() {
    if (closed_)
        return nullptr;
    if (!store_) {
        auto opened = std::make_unique<Store>(path_);
        // A failed opening closes this object through still_on(), so it is not tried again.
        if (!still_on(opened->open()))
            return nullptr;
        store_ = std::move(opened);
    }
    return store_.get();
}

bool MiningRecords::still_on(const Written& written) {
    // Being replaced is no failure of the store: only the mark is dropped, and the true returned
    // lets the caller carry on.
    if (written.was_run_replaced()) {
        run_.reset();
        if (events_.run_replaced)
            events_.run_replaced();
        return true;
    }
    if (written)
        return true;
    // Closed before the handler is told, so a call the handler makes back into this object finds
    // no store.
    close();
    if (events_.failed)
        events_.failed(written.failure());
    return false;
}

} // namespace history
