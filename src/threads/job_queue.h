#pragma once

#include "threads/pooled_thread.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>

namespace threads {

// Runs jobs one after another, in the order given, on a thread of its own.
class JobQueue {
public:
    JobQueue();
    // Runs the jobs still waiting, then ends the thread.
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    void post(std::function<void()> job);

private:
    void serve(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any waiting_;
    std::deque<std::function<void()>> jobs_;
    std::stop_source stop_;
    threads::PooledThread thread_; // last: it starts once everything it reads exists
};

} // namespace threads
