/*
 * The thread loops in serve(), taking the front job under the mutex and running it unlocked, so
 * that jobs may post more.
 */
#include "threads/job_queue.h"

namespace threads {

JobQueue::JobQueue() : thread_([this, stop = stop_.get_token()] { serve(stop); }) {}

JobQueue::~JobQueue() {
    stop_.request_stop();
    thread_.join();
}

void JobQueue::post(std::function<void()> job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    waiting_.notify_one();
}

void JobQueue::serve(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        // A requested stop ends the wait too, but jobs still queued are run first, one each round,
        // until none is left.
        waiting_.wait(lock, stop, [this] { return !jobs_.empty(); });
        if (jobs_.empty())
            return; // stopped with nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace threads
