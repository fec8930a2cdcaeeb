#pragma once

#include "collect/mining_journal.h"
#include "history/store_failure.h"

#include <QString>

#include <functional>
#include <memory>

namespace history {

class Store;

// Keeps long-tail mining runs in the history file, through a connection of its own on the thread that mines,
// opened on first use. The first failure is handed to `failed`, and every call after it fails: the run goes on
// without being kept.
class MiningRecords : public collect::MiningJournal {
public:
    MiningRecords(QString path, std::function<void(Failure)> failed);
    ~MiningRecords() override;

    std::optional<collect::MiningState> unfinished_run() override;
    bool begin(const collect::MiningState& run) override;
    bool record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) override;
    bool finish() override;

    // Ends the connection for good, as after a failure, without reporting one.
    void close();

private:
    Store* store();
    // True when it was written; else closes the journal and reports the failure.
    bool still_on(const Written& written);

    QString path_;
    std::function<void(Failure)> failed_;
    std::unique_ptr<Store> store_;
    bool closed_ = false;
};

} // namespace history
