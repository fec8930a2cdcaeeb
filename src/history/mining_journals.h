#pragma once

#include "store/record_writer.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "window_search/search_context.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace history {

class QueuedMiningJournal;

// Where the window's long-tail mining keeps its runs: a journal of the history in use, made at the first run, that
// writes on a thread of its own. Its news reaches the window's thread, as the writer's does: a failure is handed on,
// and a run replaced by another instance's is said once.
class MiningJournals {
public:
    MiningJournals(std::function<void(const Failure& failure)> failed, search::ShowMessage show_message);
    ~MiningJournals();
    MiningJournals(const MiningJournals&) = delete;
    MiningJournals& operator=(const MiningJournals&) = delete;

    // Asked for as a run begins, or to read the kept run: never while a run is under way (the window has one mining
    // dialog), so the journals of places left, which no run holds any more, are released then.
    QueuedMiningJournal& journal(const HistoryLocation& location);
    // Returns once every journal's writes so far are written: the program may end without its destructors.
    void wait_until_written();
    // What waits for a team's server in the journal's queue; nothing before the first run.
    std::optional<RecordWriter::ServerWait> server_wait();
    // The history has failed. The journal is kept, closed: a mining run may still hold it, and learns from its next
    // call that the run is no longer kept.
    void close();
    // The history moves elsewhere: the journal is released, with its connections and thread, unless a run under way
    // still records there, as it goes on doing until the next run begins; the next run begins a journal.
    void leave(bool run_under_way);

private:
    std::function<void(const Failure& failure)> failed_;
    search::ShowMessage show_message_;
    // Where the journals' news is handled; destroyed after them, it takes news still on its way with it.
    QObject on_window_thread_;
    std::unique_ptr<QueuedMiningJournal> journal_;
    // Journals of places left while a run still held them.
    std::vector<std::unique_ptr<QueuedMiningJournal>> left_;
};

} // namespace history
