#include "store/mining_records.h"

#include "store/server_queue.h"

#include <QDateTime>
#include <QUuid>

namespace history {

namespace {

// The namespace of the ids of mining searches bound for a team's server.
const QUuid mining_searches{0x5b0e3c1a, 0x7d2f, 0x4c61, 0x9a, 0x8e, 0x31, 0xd4, 0x62, 0x0b, 0xf5, 0x97};

// The same for a keyword of a run however often it is searched, and unlike any other person's or run's.
QUuid search_id(const Server& server, const MiningRunMark& run, const QString& keyword) {
    return QUuid::createUuidV5(mining_searches,
                               QStringList{server.user_name, server.machine_name, QString::number(run.id),
                                           QString::number(run.started_at), keyword}
                                   .join(QChar(0)));
}

} // namespace

MiningRecords::MiningRecords(HistoryLocation place, Events events)
    : location_(std::move(place)), events_(std::move(events)) {}

// The sender is stopped before the connections on this thread are closed.
MiningRecords::~MiningRecords() {
    sender_.reset();
}

std::optional<collect::MiningState> MiningRecords::unfinished_run() {
    Store* opened = store();
    if (!opened)
        return std::nullopt;
    ReadResult<std::optional<KeptMiningRun>> kept = opened->unfinished_mining();
    if (!kept.ok()) {
        still_on(kept.failure());
        return std::nullopt;
    }
    std::optional<KeptMiningRun> run = std::move(kept).rows();
    if (!run) {
        run_.reset();
        return std::nullopt;
    }
    run_ = run->mark;
    return std::move(run->state);
}

bool MiningRecords::begin(const collect::MiningState& run) {
    Store* opened = store();
    if (!opened)
        return false;
    ReadResult<MiningRunMark> begun = opened->begin_mining(run, QDateTime::currentDateTimeUtc());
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
    if (std::holds_alternative<Server>(location_)) {
        if (!queue_for_server(searched, searched_at))
            return false;
        // Queued, the search is recorded: when the run can no longer be kept, the next call says so, and the runner
        // records what follows elsewhere, without this search again.
        if (run_)
            still_on(opened->advance_mining(*run_, searched, queued));
        if (sender_)
            sender_->send_queued();
        return true;
    }
    if (!run_)
        return still_on(opened->append(searched.found, searched_at));
    return still_on(opened->record_mining(*run_, searched, queued, searched_at));
}

bool MiningRecords::queue_for_server(const collect::MinedKeyword& searched, const QDateTime& searched_at) {
    const Server& server = std::get<Server>(location_);
    if (!queue_) {
        auto opened = std::make_unique<ServerQueue>(server.queue_path);
        if (!still_on(opened->open()))
            return false;
        queue_ = std::move(opened);
    }
    const QUuid id = run_ ? search_id(server, *run_, searched.found.keyword) : QUuid::createUuid();
    return still_on(queue_->add({0, {id, server.user_name, server.machine_name}, searched_at, searched.found}));
}

bool MiningRecords::finish() {
    Store* opened = store();
    if (!opened)
        return false;
    return !run_ || still_on(opened->finish_mining(*run_));
}

void MiningRecords::close() {
    closed_ = true;
    store_.reset();
    queue_.reset();
}

WriteResult MiningRecords::wait_until_sent() {
    return sender_ ? sender_->wait_until_written() : WriteResult();
}

RecordWriter::ServerWait MiningRecords::server_wait() {
    return sender_ ? sender_->server_wait() : RecordWriter::ServerWait();
}

Store* MiningRecords::store() {
    if (closed_)
        return nullptr;
    if (!store_) {
        const Server* server = std::get_if<Server>(&location_);
        auto opened = std::make_unique<Store>(server ? mining_run_path(*server) : std::get<QString>(location_));
        if (!still_on(opened->open()))
            return nullptr;
        store_ = std::move(opened);
        // What an earlier run left in the queue goes out now.
        if (server && !sender_)
            sender_ = std::make_unique<RecordWriter>(
                *server, RecordWriter::Events{[] {}, [](const Failure&) {}, [] {}, events_.set_aside});
    }
    return store_.get();
}

bool MiningRecords::still_on(const WriteResult& written) {
    if (written.was_run_replaced()) {
        run_.reset();
        if (events_.run_replaced)
            events_.run_replaced();
        return true;
    }
    if (written)
        return true;
    close();
    if (events_.failed)
        events_.failed(written.failure());
    return false;
}

} // namespace history
