#pragma once

#include "collect/mining_journal.h"
#include "history/history_store.h"
#include "history/store_failure.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace history {

// Keeps long-tail mining runs in the history file, through a connection of its own on the thread that mines,
// opened on first use. Each keyword searched is recorded in the history with its entry in the run, in one
// transaction: whoever mines records its searches here and nowhere else. The journal writes to the run it began, or the
// one it read last (which the runner may go on with), and to no other. The first failure is handed to `failed`, and
// every call after it fails: the run goes on without being kept.
//
// Two instances mine side by side: the last run begun is the one kept. When another instance begins a run, or
// goes on with this one, this journal's run is replaced: `run_replaced` is told once, the calls still succeed
// and still record the searches, and the run goes on without being kept or resumable; the history stays on.
class MiningRecords : public collect::MiningJournal {
public:
    struct Events {
        std::function<void(const Failure& failure)> failed;
        std::function<void()> run_replaced;
    };

    MiningRecords(QString path, Events events);
    ~MiningRecords() override;

    std::optional<collect::MiningState> unfinished_run() override;
    bool begin(const collect::MiningState& run) override;
    bool record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) override;
    bool finish() override;

    // Ends the connection for good, as after a failure, without reporting one.
    void close();

private:
    Store* store();
    // True unless it failed; a failure closes the journal and is reported, a replaced run is forgotten.
    bool still_on(const Written& written);

    QString path_;
    Events events_;
    std::unique_ptr<Store> store_;
    std::optional<MiningRunMark> run_;
    bool closed_ = false;
};

} // namespace history
