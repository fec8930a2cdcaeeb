#pragma once

#include "store/store_failure.h"
#include "store/team_server.h"
#include "threads/serial_worker.h"

#include <functional>
#include <memory>

namespace history {

class Store;

// Reads and changes the history on a thread of its own, through a connection of that thread, so that neither the
// disk nor a team's server ever holds up the window. Jobs run one after another in the order given; each gets the
// store of the place it names, opened at the first job for that place, or the failure that kept it from opening.
// A job hands what it found to the window's thread itself.
class HistoryJobs {
public:
    // `store` is null exactly when `failure` says why.
    using Job = std::function<void(Store* store, const Failure* failure)>;

    HistoryJobs();
    // Runs the jobs still waiting, then closes the connection on its own thread.
    ~HistoryJobs();
    HistoryJobs(const HistoryJobs&) = delete;
    HistoryJobs& operator=(const HistoryJobs&) = delete;

    void post(HistoryLocation place, Job job);

private:
    // Only ever touched on the queue's thread.
    struct Connection;
    std::unique_ptr<Connection> connection_;
    threads::SerialWorker queue_; // last: its thread ends before the connection goes
};

} // namespace history
