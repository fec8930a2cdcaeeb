#pragma once

#include "store/history_store.h"
#include "store/team_server.h"
#include "threads/serial_worker.h"

#include <functional>
#include <memory>

namespace history {

// The history dialog's reads and writes, run one after another on a thread of their own through one connection
// made there, so that the window never waits for the disk or a server. Each answer is handed, by value, to the
// thread that made the reader, unless the reader is gone by then. The connection is opened at the first job, and
// again at the next job after a server went away; a failure to open is that job's answer.
class Reader {
public:
    explicit Reader(HistoryLocation place);
    ~Reader();
    // Jobs not begun are dropped, and later ones are not run. A file's connection is closed on return (the job under
    // way, a few milliseconds at most, is waited for); a server's job under way may be waiting for it to answer,
    // so it ends on its own.
    void stop();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // `work` runs on the reader's thread; `done` then gets its answer (a ReadResult or a WriteResult) on this one.
    template <typename Answer> void run(std::function<Answer(Store&)> work, std::function<void(Answer)> done) {
        post([work = std::move(work), done = std::move(done)](Store* store, const Failure* not_open) {
            Answer answer = store ? work(*store) : Answer(*not_open);
            return std::function<void()>([done, answer = std::move(answer)]() mutable { done(std::move(answer)); });
        });
    }

    bool on_server() const { return on_server_; }

private:
    // A job: the work, given the open store or why it could not be opened, and what to hand back.
    using Job = std::function<std::function<void()>(Store* store, const Failure* not_open)>;
    void post(Job job);

    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool on_server_;
    bool stopped_ = false;
    threads::SerialWorker worker_; // last: its jobs reach what is shared
};

} // namespace history
