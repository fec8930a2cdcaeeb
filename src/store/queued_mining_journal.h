#pragma once

#include "store/mining_records.h"
#include "store/record_writer.h"
#include "store/team_server.h"
#include "threads/serial_worker.h"
#include "values/mining_journal.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace history {

// A mining run's journal whose writes run on a thread of its own, in the order given: the thread that mines (the
// window's) never waits for the file, a busy one or a team's server, for a keyword it searched. A write returns at
// once; one that fails is reported through the events, from the journal's thread, and every call after it returns
// false, so that the runner stops keeping the run. The kept run is read behind the writes given before it, and
// handed back through `post_back` (read_unfinished_run), or waited for (unfinished_run).
class QueuedMiningJournal : public collect::MiningJournal {
public:
    QueuedMiningJournal(HistoryLocation place, MiningRecords::Events events, threads::SerialWorker::PostBack post_back);
    // Writes what was given before it returns.
    ~QueuedMiningJournal() override;
    QueuedMiningJournal(const QueuedMiningJournal&) = delete;
    QueuedMiningJournal& operator=(const QueuedMiningJournal&) = delete;

    std::optional<collect::MiningState> unfinished_run() override;
    void read_unfinished_run(std::function<void(std::optional<collect::MiningState>)> answer) override;
    bool begin(const collect::MiningState& run) override;
    bool record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) override;
    bool finish() override;

    // Returns once the writes given so far are written, or dropped after a failure.
    void wait_until_written();
    // Ends the connections for good after the writes given, as after a failure, without reporting one.
    void close();
    // What waits for a team's server in the journal's queue, as of the last write.
    RecordWriter::ServerWait server_wait();

private:
    // Runs `write` on the journal's thread unless a write has failed; false once one has.
    template <typename Write> bool post_write(Write write);
    // On the journal's thread.
    std::optional<collect::MiningState> read_kept_run();

    MiningRecords records_;            // the journal's thread's alone
    std::atomic<bool> ended_ = false;  // no more writes are taken: one failed, or the journal was closed
    std::atomic<bool> failed_ = false; // the writes still queued are dropped
    std::mutex mutex_;
    RecordWriter::ServerWait server_wait_;
    threads::SerialWorker worker_; // last: its jobs reach the members above
};

} // namespace history
