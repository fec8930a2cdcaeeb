/*
 * Moves queued records to the server in a loop: send_waiting() reads the oldest batch, connects if
 * no store is open, and hands the batch to send(), which commits it before removing it from the
 * queue. A batch refused over an unfit record is split down to that record. Failures to connect or
 * send pass through unless_away(), which turns an unreachable server into a pause.
 */
#include "store/server_sender.h"

#include "store/history_store.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace history {

namespace {

constexpr ServerSender::Clock::duration first_pause = std::chrono::seconds(1);
constexpr ServerSender::Clock::duration longest_pause = std::chrono::seconds(10);

// Records sent in one transaction: the server's commit then costs little a record, and a transaction that fails
// sends little again.
constexpr int records_per_send = 1000;

// A keyword as a message names it: the keyword box takes any length, a message box does not.
constexpr qsizetype longest_keyword_shown = 40;

} // namespace

QString set_aside_message(const std::vector<SetAside>& set_aside) {
    QStringList lines;
    for (const SetAside& record : set_aside) {
        const QString keyword = record.keyword.size() > longest_keyword_shown
                                    ? record.keyword.left(longest_keyword_shown) + QStringLiteral("…")
                                    : record.keyword;
        lines.append(QStringLiteral("团队服务器") + record.reason + QStringLiteral("：关键字“") + keyword +
                     QStringLiteral("”。"));
    }
    return lines.join(u'\n') + (set_aside.size() == 1 ? QStringLiteral("这条记录") : QStringLiteral("这些记录")) +
           QStringLiteral("已留在本机的队列文件中，不再发送；其余的搜索照常发送。");
}

// queue_ takes its path from server_, as the argument has been moved from by then, so server_ must
// stay declared first.
ServerSender::ServerSender(Server server, std::function<bool()> going_on)
    : server_(std::move(server)), going_on_(std::move(going_on)), queue_(server_.queue_path), pause_(first_pause) {}

ServerSender::~ServerSender() = default;

WriteResult ServerSender::open_queue() {
    if (queue_open_)
        return {};
    const WriteResult opened = queue_.open();
    queue_open_ = bool(opened);
    // Records an earlier program left in another queue file for this server go out with the queue's own.
    if (queue_open_ && !gathered_) {
        // Set for good: a queue closed by a failed count and opened again is not gathered into
        // twice.
        gathered_ = true;
        elsewhere_ = gather_stranded_queues(server_, queue_);
    }
    return opened;
}

WriteResult ServerSender::send_waiting() {
    if (const WriteResult opened = open_queue(); !opened)
        return opened;
    // Each pass reads the head of the queue afresh, so the loop relies on a successful send()
    // having removed or set aside all it was given.
    for (;;) {
        ReadResult<std::vector<QueuedRecord>> oldest = queue_.oldest(records_per_send);
        if (!oldest.ok())
            return oldest.failure();
        const std::vector<QueuedRecord>& waiting = oldest.rows();
        if (waiting.empty()) {
            // Only an emptied queue ends the away state: if one batch gets through and the next
            // finds the server gone, the pause keeps growing.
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
        if (const WriteResult sent = send(waiting); !sent)
            return unless_away(sent);
    }
}

std::vector<SetAside> ServerSender::take_set_aside() {
    return std::exchange(set_aside_, {});
}

WriteResult ServerSender::send(const std::vector<QueuedRecord>& records) {
    std::vector<ServerRecord> rows;
    rows.reserve(records.size());
    for (const QueuedRecord& record : records)
        rows.push_back({record.origin, record.searched_at, {}, record.found});
    // Only the rows are sorted; `records` keeps the queue's order, which the removal below needs
    // for its first and last positions.
    std::sort(rows.begin(), rows.end(), [](const ServerRecord& one, const ServerRecord& other) {
        return std::tie(one.found.keyword, one.searched_at, one.origin.id) <
               std::tie(other.found.keyword, other.searched_at, other.origin.id);
    });
    const WriteResult sent = store_->append_all(rows, nullptr, going_on_);
    if (sent)
        return queue_.remove(records.front().position, records.back().position);
    // An unfit record leaves the connection open for the halves; after another failure the next
    // try connects anew.
    if (sent.failure().kind != Failure::Kind::unfit_record) {
        store_.reset();
        return sent;
    }
    if (records.size() == 1)
        return set_aside(records.front(), sent.failure());
    // At least two records are left here, so neither half is empty: 3 split into 1 and 2. One
    // unfit record among 1000 stands alone after at most ten halvings (500, 250, 125, 63, 32, 16,
    // 8, 4, 2, 1).
    const auto middle = records.begin() + qsizetype(records.size() / 2);
    if (const WriteResult first = send({records.begin(), middle}); !first)
        return first;
    return send({middle, records.end()});
}

WriteResult ServerSender::set_aside(const QueuedRecord& record, const Failure& unfit) {
    bool moved = false;
    if (const WriteResult kept = queue_.set_aside(record, unfit.reason, &moved); !kept)
        return kept;
    // Set aside by another sender of the queue meanwhile, it is told there.
    if (moved)
        set_aside_.push_back({record.found.keyword, unfit.reason});
    count_waiting();
    return {};
}

WriteResult ServerSender::unless_away(const WriteResult& failed) {
    count_waiting();
    if (failed.failure().kind != Failure::Kind::server_away)
        return failed;
    // The first failure waits 1 s and stores 2 s for the next, so the waits run 1, 2, 4, 8, 10, 10
    // s.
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
    // A failed size stands in for the second count, so either failure marks the queue closed and
    // the next send_waiting() opens it again; a number not read keeps its last value.
    const ReadResult<int> set_aside = size.ok() ? queue_.set_aside_count() : size;
    waiting_ = size.ok() ? size.rows() : waiting_;
    set_aside_count_ = set_aside.ok() ? set_aside.rows() : set_aside_count_;
    queue_open_ = set_aside.ok();
}

} // namespace history
