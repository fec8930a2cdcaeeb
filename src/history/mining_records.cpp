#include "history/mining_records.h"

#include "history/history_store.h"

#include <QDateTime>

namespace history {

MiningRecords::MiningRecords(QString path, std::function<void(Failure)> failed)
    : path_(std::move(path)), failed_(std::move(failed)) {}

MiningRecords::~MiningRecords() = default;

std::optional<collect::MiningState> MiningRecords::unfinished_run() {
    Store* opened = store();
    if (!opened)
        return std::nullopt;
    Outcome<std::optional<collect::MiningState>> run = opened->unfinished_mining();
    if (!run.ok()) {
        still_on(run.failure());
        return std::nullopt;
    }
    return std::move(run).rows();
}

bool MiningRecords::begin(const collect::MiningState& run) {
    Store* opened = store();
    return opened && still_on(opened->begin_mining(run, QDateTime::currentDateTimeUtc()));
}

bool MiningRecords::record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) {
    Store* opened = store();
    return opened && still_on(opened->record_mining(searched, queued));
}

bool MiningRecords::finish() {
    Store* opened = store();
    return opened && still_on(opened->finish_mining());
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
        if (!still_on(opened->open()))
            return nullptr;
        store_ = std::move(opened);
    }
    return store_.get();
}

bool MiningRecords::still_on(const Written& written) {
    if (written)
        return true;
    close();
    if (failed_)
        failed_(written.failure());
    return false;
}

} // namespace history
