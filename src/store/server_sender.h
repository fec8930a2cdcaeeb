#pragma once

#include "store/server_queue.h"
#include "store/store_failure.h"
#include "store/stranded_queues.h"
#include "store/team_server.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace history {

class Store;

// A record the server could not take, set aside in the queue file.
struct SetAside {
    QString keyword;
    QString reason; // why, in Chinese, to follow 团队服务器
};

// What the user is told of records set aside, once, when they are: each keyword (cut short when long) and why.
QString set_aside_message(const std::vector<SetAside>& set_aside);

// Sends the local queue's records to a team's server, on the thread that made it: a record leaves the queue only
// once the server has committed it, so that a server away, a connection cut or a program ended mid-send loses
// nothing; one sent twice (its answer lost on the way) the server keeps once. The queue goes out oldest first,
// a batch at a time, each batch in keyword order so that two members' batches take the server's locks in one
// order. While the server is away (or busy: a deadlock, a timeout), sending is tried again after a pause that grows
// from 1 s to 10 s. A record the server cannot take is found by halving its batch, set aside, and the rest sent.
class ServerSender {
public:
    using Clock = std::chrono::steady_clock;

    // `going_on` is asked before each commit: once it says no, the program is ending, and a batch not committed by
    // then is undone and stays queued. Committed, it would reach the server after the program, still in the queue.
    ServerSender(Server server, std::function<bool()> going_on);
    ~ServerSender();

    // Sends what waits until the queue is empty or the server is away (which is no failure). A failure: the queue
    // cannot be read or written, or the server refuses for good.
    WriteResult send_waiting();
    // The records set aside since the last call.
    std::vector<SetAside> take_set_aside();

    // Whether records wait for a server that was away at the last try, and when to try again.
    bool server_away() const { return away_.has_value(); }
    // Why the last try did not reach the server, while it is away.
    const std::optional<Failure>& away() const { return away_; }
    Clock::time_point next_try() const { return next_try_; }
    // Records in the queue, and set aside in its file, as of the last change; -1 before the queue is opened.
    int waiting() const { return waiting_; }
    int set_aside_count() const { return set_aside_count_; }
    // What waits in the user's queues for other servers, as of the queue's opening.
    const QueuesElsewhere& elsewhere() const { return elsewhere_; }

private:
    WriteResult open_queue();
    // Sends records that lie together in the queue in one transaction, or, when one of them cannot be taken,
    // halves them and sends each half; a failure of the server or the queue ends it.
    WriteResult send(const std::vector<QueuedRecord>& records);
    WriteResult set_aside(const QueuedRecord& record, const Failure& unfit);
    // A failure that leaves the server away is none: the records wait, and sending is tried again later.
    WriteResult unless_away(const WriteResult& failed);
    void count_waiting();

    Server server_;
    std::function<bool()> going_on_;
    ServerQueue queue_;
    bool queue_open_ = false;
    bool gathered_ = false;
    QueuesElsewhere elsewhere_;
    std::unique_ptr<Store> store_;
    std::optional<Failure> away_;
    Clock::duration pause_;
    Clock::time_point next_try_;
    int waiting_ = -1;
    int set_aside_count_ = 0;
    std::vector<SetAside> set_aside_;
};

} // namespace history
