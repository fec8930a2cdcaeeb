#pragma once

#include "store/server_sender.h"
#include "store/store_failure.h"
#include "store/stranded_queues.h"
#include "store/team_server.h"
#include "threads/serial_worker.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace history {

// What waits for a team's server.
struct ServerWait {
    int records = 0;
    std::optional<Failure> away;    // why the last try did not reach it, while it is away
    int set_aside = 0;              // records it could not take, kept in the queue file and never sent
    QueuesElsewhere elsewhere = {}; // what waits in the user's queues for other servers
};

// Sends a team server's local queue on a thread of its own (a ServerSender there), so that a send, which takes
// seconds while the server is away and longer on a stalled connection, holds up neither the queue's writes nor
// whoever waits for them. What the queue holds at the start goes out at the first send(); while the server is away
// it is tried again once its pause is over. A server that refuses for good is told once and sent nothing more.
class ServerSending {
public:
    // On the sending thread, never after stop() or the end of the destructor.
    struct Events {
        std::function<void()> sent;                                            // records reached the server
        std::function<void(const Failure& failure)> refused;                   // once
        std::function<void(const std::vector<SetAside>& set_aside)> set_aside; // records it could not take
    };

    ServerSending(Server server, Events events);
    // Waits for a send under way, unless stop() was called.
    ~ServerSending();
    ServerSending(const ServerSending&) = delete;
    ServerSending& operator=(const ServerSending&) = delete;

    // Sends what waits, soon, unless the server is waiting out its pause.
    void send();
    // A try that begins once the one under way has ended, away or not; returns when it has ended: the refusal, if
    // the server has refused.
    WriteResult try_now();
    // Sends nothing more: a send under way ends on its own, its news untold, nobody waiting for it, and its batch,
    // unless committed already, undone and left queued, so that a program ending now has delivered what it took
    // from the queue or left it there.
    void stop();
    // The records in the queue, as another thread has just counted them.
    void note_waiting(int records);
    ServerWait wait();

private:
    struct State;
    std::shared_ptr<State> state_; // shared with the jobs, which may outlive this after stop()
    threads::SerialWorker worker_;
};

} // namespace history
