#include "store/server_sender.h"

#include "store/history_store.h"

#include <algorithm>

namespace history {

namespace {

constexpr ServerSender::Clock::duration first_pause = std::chrono::seconds(1);
constexpr ServerSender::Clock::duration longest_pause = std::chrono::seconds(10);

// Records sent in one transaction: the server's commit then costs little a record, and a transaction that fails
// sends little again.
constexpr int records_per_send = 1000;

} // namespace

ServerSender::ServerSender(Server server)
    : server_(std::move(server)), queue_(server_.queue_path), pause_(first_pause) {}

ServerSender::~ServerSender() = default;

WriteResult ServerSender::open_queue() {
    if (queue_open_)
        return {};
    const WriteResult opened = queue_.open();
    queue_open_ = bool(opened);
    // Records an earlier program left in another queue file for this server go out with the queue's own.
    if (queue_open_ && !gathered_) {
        gathered_ = true;
        elsewhere_ = gather_stranded_queues(server_, queue_);
    }
    return opened;
}

WriteResult ServerSender::keep(const std::vector<QueuedRecord>& records) {
    WriteResult kept = open_queue();
    if (kept)
        kept = queue_.add_all(records);
    count_waiting();
    return kept;
}

WriteResult ServerSender::add(const std::vector<QueuedRecord>& records) {
    if (const WriteResult kept = keep(records); !kept)
        return kept;
    if (away_ && Clock::now() < next_try_)
        return {};
    return send_waiting();
}

WriteResult ServerSender::send_waiting() {
    if (const WriteResult opened = open_queue(); !opened)
        return opened;
    for (;;) {
        ReadResult<std::vector<QueuedRecord>> oldest = queue_.oldest(records_per_send);
        if (!oldest.ok())
            return oldest.failure();
        const std::vector<QueuedRecord>& waiting = oldest.rows();
        if (waiting.empty()) {
            away_.reset();
            pause_ = first_pause;
            count_waiting();
            return {};
        }
        if (!store_) {
            auto opened = std::make_unique<Store>(server_);
            if (const WriteResult open = opened->open(); !open)
                return unless_away(open);
            store_ = std::move(opened);
        }
        std::vector<ServerRecord> records;
        records.reserve(waiting.size());
        for (const QueuedRecord& record : waiting)
            records.push_back({record.origin, record.searched_at, {}, record.found});
        if (const WriteResult sent = store_->append_all(records); !sent) {
            store_.reset();
            return unless_away(sent);
        }
        if (const WriteResult removed = queue_.remove(waiting.front().position, waiting.back().position); !removed)
            return removed;
    }
}

WriteResult ServerSender::unless_away(const WriteResult& failed) {
    count_waiting();
    if (failed.failure().kind != Failure::Kind::server_away)
        return failed;
    const Clock::duration pause = away_ ? pause_ : first_pause;
    next_try_ = Clock::now() + pause;
    pause_ = std::min(pause * 2, longest_pause);
    away_ = failed.failure();
    return {};
}

void ServerSender::count_waiting() {
    if (!queue_open_)
        return;
    const ReadResult<int> size = queue_.size();
    waiting_ = size.ok() ? size.rows() : waiting_;
    queue_open_ = size.ok();
}

} // namespace history
