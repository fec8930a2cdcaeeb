#pragma once

#include "store/server_queue.h"
#include "store/store_failure.h"
#include "store/stranded_queues.h"
#include "store/team_server.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace history {

class Store;

// Sends records to a team's server through the local queue, on the thread that made it: each record is queued on
// disk first and taken off the queue only once the server has it, so that a server away, a connection cut or a
// program closed loses nothing. The queue goes out oldest first, and the server keeps a record sent twice (its
// answer lost on the way) once. While the server is away, sending is tried again after a pause that grows from
// 1 s to 10 s; records made meanwhile are only queued, so that a search never waits for a connection to time out.
class ServerSender {
public:
    using Clock = std::chrono::steady_clock;

    explicit ServerSender(Server server);
    ~ServerSender();

    // Queues the records in one transaction, then sends what waits unless the server was away a moment ago. A
    // failure: the queue cannot be written (the records are lost), or the server refuses for good (they wait in the
    // queue).
    WriteResult add(const std::vector<QueuedRecord>& records);
    // Queues the records without sending them: the server has refused.
    WriteResult keep(const std::vector<QueuedRecord>& records);
    // Sends what waits, oldest first and many records a transaction, until the queue is empty or the server is away
    // (which is no failure). Records leave the queue once the server has committed them.
    WriteResult send_waiting();

    // Whether records wait for a server that was away at the last try, and when to try again.
    bool server_away() const { return away_.has_value(); }
    // Why the last try did not reach the server, while it is away.
    const std::optional<Failure>& away() const { return away_; }
    Clock::time_point next_try() const { return next_try_; }
    // Records in the queue, as of the last change; -1 before the queue is opened.
    int waiting() const { return waiting_; }
    const QString& queue_path() const { return queue_.path(); }
    // What waits in the user's queues for other servers, as of the queue's opening.
    const QueuesElsewhere& elsewhere() const { return elsewhere_; }
    const QString& user_name() const { return server_.user_name; }
    const QString& machine_name() const { return server_.machine_name; }

private:
    WriteResult open_queue();
    // A failure that leaves the server away is none: the records wait, and sending is tried again later.
    WriteResult unless_away(const WriteResult& failed);
    void count_waiting();

    Server server_;
    ServerQueue queue_;
    bool queue_open_ = false;
    bool gathered_ = false;
    QueuesElsewhere elsewhere_;
    std::unique_ptr<Store> store_;
    std::optional<Failure> away_;
    Clock::duration pause_;
    Clock::time_point next_try_;
    int waiting_ = -1;
};

} // namespace history
