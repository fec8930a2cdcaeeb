#pragma once

#include "store/history_store.h"
#include "store/record_writer.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "values/mining_journal.h"

#include <functional>
#include <memory>
#include <optional>

namespace history {

class ServerQueue;

// Keeps long-tail mining runs in the history, through connections of its own on the thread that mines, opened on
// first use. Each keyword searched is recorded in the history with its entry in the run: whoever mines records its
// searches here and nowhere else. The journal writes to the run it began, or the one it read last (which the runner
// may go on with), and to no other. The first failure is handed to `failed`, and every call after it fails: the run
// goes on without being kept.
//
// In a history file, a search and its entry in the run are one transaction. With a team's server, the person's run
// is kept in a file of their own beside the server's local queue (mining_run_path), and each search goes to the
// server through that queue, sent by a thread of the journal's: a server away or restarting holds up neither the
// run nor its resuming. The search is queued first, then noted in the run, under an id made from the run and the
// keyword: a program ended between the two searches the keyword again when the run is resumed, and the queue and
// the server keep that search once. (Noted first, a search would be lost with the queue's write.) A search queued
// whose entry in the run then fails counts as recorded: the failure ends the journal at the next call.
//
// Two instances mine side by side: the last run begun is the one kept. When another instance begins a run, or
// goes on with this one, this journal's run is replaced: `run_replaced` is told once, the calls still succeed
// and still record the searches, and the run goes on without being kept or resumable; the history stays on.
class MiningRecords : public collect::MiningJournal {
public:
    struct Events {
        std::function<void(const Failure& failure)> failed;
        std::function<void()> run_replaced;
        // A team's server could not take some of the searches sent: on the sending thread.
        std::function<void(const std::vector<SetAside>& set_aside)> set_aside = {};
    };

    // A path is the history file's.
    MiningRecords(HistoryLocation place, Events events);
    ~MiningRecords() override;
    MiningRecords(const MiningRecords&) = delete;
    MiningRecords& operator=(const MiningRecords&) = delete;

    std::optional<collect::MiningState> unfinished_run() override;
    bool begin(const collect::MiningState& run) override;
    bool record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) override;
    bool finish() override;

    // Ends the connections for good, as after a failure, without reporting one.
    void close();

    // With a team's server: returns once what the journal queued was sent, or tried once more (for a server away,
    // as long as its connect timeout); a server's refusal, if any. Records still waiting are in server_wait().
    WriteResult wait_until_sent();
    RecordWriter::ServerWait server_wait();

private:
    Store* store();
    // With a team's server: the search queued for it.
    bool queue_for_server(const collect::MinedKeyword& searched, const QDateTime& searched_at);
    // True unless it failed; a failure closes the journal and is reported, a replaced run is forgotten.
    bool still_on(const WriteResult& written);

    HistoryLocation location_;
    Events events_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<ServerQueue> queue_;
    std::unique_ptr<RecordWriter> sender_;
    std::optional<MiningRunMark> run_;
    bool closed_ = false;
};

} // namespace history
