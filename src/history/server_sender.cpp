/*
 * Puts each record into a local queue file first and sends from there to the server, oldest first,
 * so a server that is away costs no record. add() queues and then sends unless a pause is running;
 * send_waiting() does not look at the pause and tries at once. A server away counts as success for
 * the caller and only sets the time of the next try, while other failures are returned.
 */
#include "history/server_sender.h"

#include "history/history_store.h"

#include <algorithm>

namespace history {

namespace {

constexpr ServerSender::Clock::duration first_pause = std::chrono::seconds(1);
constexpr ServerSender::Clock::duration longest_pause = std::chrono::seconds(10);

} // namespace

ServerSender::ServerSender(Server server)
    : server_(std::move(server)), queue_(server_.queue_path), pause_(first_pause) {}

ServerSender::~ServerSender() = default;

Written ServerSender::open_queue() {
    if (queue_open_)
        return {};
    const Written opened = queue_.open();
    queue_open_ = bool(opened);
    return opened;
}

Written ServerSender::keep(const QueuedRecord& record) {
    Written kept = open_queue();
    if (kept)
        kept = queue_.add(record);
    count_waiting();
    return kept;
}

Written ServerSender::add(const QueuedRecord& record) {
    if (const Written kept = keep(record); !kept)
        return kept;
    // The record is already queued, so leaving here only puts off its sending.
    if (away_ && Clock::now() < next_try_)
        return {};
    return send_waiting();
}

Written ServerSender::send_waiting() {
    if (const Written opened = open_queue(); !opened)
        return opened;
    for (;;) {
        Outcome<std::optional<QueuedRecord>> oldest = queue_.oldest();
        if (!oldest.ok())
            return oldest.failure();
        if (!oldest.rows()) {
            away_.reset();
            pause_ = first_pause;
            count_waiting();
            return {};
        }
        const QueuedRecord& record = *oldest.rows();
        if (!store_) {
            auto opened = std::make_unique<Store>(server_);
            if (const Written open = opened->open(); !open)
                return unless_away(open);
            store_ = std::move(opened);
        }
        if (const Written sent = store_->append(record.found, record.searched_at, record.origin); !sent) {
            // A store that failed is not used again; the next try opens a new one.
            store_.reset();
            return unless_away(sent);
        }
        // Removed only after append() succeeded: a program ending between the two leaves the
        // record queued, to be sent again rather than lost.
        if (const Written removed = queue_.remove(record.position); !removed)
            return removed;
    }
}

// Pauses double up to the longest: 1, 2, 4, 8, then 10 seconds for each further try, until an
// emptied queue resets them.
Written ServerSender::unless_away(const Written& failed) {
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
    // If the size can't be read, the last count stands and the queue counts as closed, so the next
    // open_queue() opens it again.
    const Outcome<int> size = queue_.size();
    waiting_ = size.ok() ? size.rows() : waiting_;
    queue_open_ = size.ok();
}

} // namespace history
