#pragma once

#include "threads/pooled_thread.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace threads {

// What a SerialWorker does with the jobs it holds when it stops.
enum class StopRule {
    drain, // runs every job still queued, then stops
    drop,  // drops the queued jobs; the one under way finishes
    abort, // drops the queued jobs and asks the one under way to stop, through its stop token
};

// Runs jobs one after another, in the order posted, on a kept thread of its own (a PooledThread), until it stops as
// the rule named at its making says. Jobs may be posted from any thread. A job that answers the thread that asked
// for it (ask()) hands its answer back through `post_back`, which the maker gives: through its event loop, say, for
// a Qt thread; this layer knows no Qt. Jobs dropped are destroyed on the thread that drops them; the others, and
// what they captured, on the worker's thread.
class SerialWorker {
public:
    using Clock = std::chrono::steady_clock;
    // cancel(), and stopping by StopRule::abort, ask the job under way to stop through its token.
    using Job = std::function<void(const std::stop_token& stop)>;
    // Runs `answer` on the thread that asked, later; called on the worker's thread.
    using PostBack = std::function<void(std::function<void()> answer)>;

    // `closing` runs on the worker's thread after its last job, however it stops: what the jobs opened there is
    // closed there.
    explicit SerialWorker(StopRule rule, PostBack post_back = {}, std::function<void()> closing = {});
    // stop(), unless the worker was stopped before.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Queues `work`, a function of the stop token or of nothing. False, `work` dropped, once the worker stops.
    template <typename Work> bool post(Work work);
    // Queues `job` once `due` has come, behind the jobs queued by then; jobs posted meanwhile do not wait for it.
    // Dropped if the worker stops, or is cancelled, before.
    bool post_at(Clock::time_point due, Job job);
    // Runs `work` (as post() does) on the worker's thread, then `done` with what it returned on the asking thread,
    // through `post_back`.
    template <typename Work, typename Done> bool ask(Work work, Done done);

    // Drops the jobs waiting, timed ones too, and asks the one under way to stop; jobs posted later run as ever.
    void cancel();
    // Stops as the rule says, no later job is taken, and waits until the last job and `closing` have returned. Never
    // from one of the worker's jobs.
    void stop();
    // Stops as the rule says without waiting: the job under way (and for StopRule::drain those queued) and `closing`
    // run on after the worker is gone.
    void stop_without_waiting();

private:
    struct State;

    bool post_job(Job job);
    void end();
    template <typename Work> static auto run(Work& work, const std::stop_token& stop);

    std::shared_ptr<State> state_; // shared with the thread, which may outlive the worker
    PostBack post_back_;
    PooledThread thread_; // last: it starts once everything it reads exists
};

template <typename Work> auto SerialWorker::run(Work& work, const std::stop_token& stop) {
    if constexpr (std::is_invocable_v<Work&, const std::stop_token&>)
        return work(stop);
    else
        return work();
}

template <typename Work> bool SerialWorker::post(Work work) {
    if constexpr (std::is_same_v<Work, Job>)
        return post_job(std::move(work));
    else
        return post_job([work = std::move(work)](const std::stop_token& stop) mutable { run(work, stop); });
}

template <typename Work, typename Done> bool SerialWorker::ask(Work work, Done done) {
    return post(
        [work = std::move(work), done = std::move(done), post_back = post_back_](const std::stop_token& stop) mutable {
            auto answer = run(work, stop);
            post_back([done = std::move(done), answer = std::move(answer)]() mutable { done(std::move(answer)); });
        });
}

} // namespace threads
