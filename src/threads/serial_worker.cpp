/*
 * One thread runs serve() over a State that it shares with the worker object, so the State lives
 * until both have let go of it. Posting puts a job in `queued` or `timed` under the mutex and
 * wakes the thread, which moves due jobs over, runs the front one unlocked and looks again. end()
 * sets `stopping` once and applies the stop rule; the thread leaves its loop when nothing is
 * queued any more.
 */
#include "threads/serial_worker.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace threads {

struct SerialWorker::State {
    State(StopRule rule, std::function<void()> closing) : rule(rule), closing(std::move(closing)) {}

    void serve();
    // Moves the jobs whose time has come behind those queued, earliest first.
    void queue_due();

    const StopRule rule;
    std::function<void()> closing;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queued;
    std::multimap<Clock::time_point, Job> timed; // in the order due; a tie in the order posted
    std::stop_source under_way;                  // the token of the job under way, until cancel() replaces it
    bool stopping = false;
};

void SerialWorker::State::queue_due() {
    const Clock::time_point now = Clock::now();
    while (!timed.empty() && timed.begin()->first <= now) {
        queued.push_back(std::move(timed.begin()->second));
        timed.erase(timed.begin());
    }
}

void SerialWorker::State::serve() {
    std::unique_lock lock(mutex);
    for (;;) {
        queue_due();
        if (!queued.empty()) {
            Job job = std::move(queued.front());
            queued.pop_front();
            // Taken under the lock, together with the job: a later cancel() stops this token,
            // while jobs begun after it get one from the new source.
            const std::stop_token stop = under_way.get_token();
            lock.unlock();
            job(stop);
            job = nullptr; // what it captured goes on this thread
            lock.lock();
        } else if (stopping) {
            break;
        } else if (timed.empty()) {
            // No predicate is needed: any wake, even a spurious one, goes round the loop and
            // checks everything again.
            changed.wait(lock);
        } else {
            const Clock::time_point due = timed.begin()->first; // a copy: the job may go while this waits
            changed.wait_until(lock, due);
        }
    }
    lock.unlock();
    // Moved to a local so that what it captured is destroyed on this thread, even if the worker
    // still holds the State.
    const std::function<void()> last = std::move(closing);
    if (last)
        last();
}

SerialWorker::SerialWorker(StopRule rule, PostBack post_back, std::function<void()> closing)
    : state_(std::make_shared<State>(rule, std::move(closing))), post_back_(std::move(post_back)),
      thread_([state = state_] { state->serve(); }) {}

SerialWorker::~SerialWorker() {
    stop();
}

bool SerialWorker::post_job(Job job) {
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->stopping)
            return false;
        state_->queued.push_back(std::move(job));
    }
    state_->changed.notify_one();
    return true;
}

bool SerialWorker::post_at(Clock::time_point due, Job job) {
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->stopping)
            return false;
        state_->timed.emplace(due, std::move(job));
    }
    state_->changed.notify_one();
    return true;
}

void SerialWorker::cancel() {
    // Destroyed after the lock is released, on this thread.
    std::deque<Job> dropped;
    std::multimap<Clock::time_point, Job> dropped_timed;
    const std::lock_guard lock(state_->mutex);
    dropped.swap(state_->queued);
    dropped_timed.swap(state_->timed);
    state_->under_way.request_stop();
    // A stop source cannot be un-stopped, so later jobs need a new one or they would start with a
    // stop already requested.
    state_->under_way = std::stop_source();
}

void SerialWorker::end() {
    // Declared outside the locked block, so that a captured object whose destructor calls the
    // worker does not meet the mutex still held.
    std::deque<Job> dropped;
    std::multimap<Clock::time_point, Job> dropped_timed;
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->stopping)
            return;
        state_->stopping = true;
        if (state_->rule != StopRule::drain)
            dropped.swap(state_->queued);
        if (state_->rule == StopRule::abort)
            state_->under_way.request_stop();
        // Timed jobs go under every rule, drain included; only those already moved to `queued` are
        // drained.
        dropped_timed.swap(state_->timed);
    }
    state_->changed.notify_one();
}

void SerialWorker::stop() {
    end();
    if (thread_.joinable())
        thread_.join();
}

void SerialWorker::stop_without_waiting() {
    end();
    // Leaves the thread not joinable, so the stop() in the destructor returns without waiting.
    thread_.detach();
}

} // namespace threads
