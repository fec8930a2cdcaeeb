#include "threads/pooled_thread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace threads {

struct WorkDone {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;

    void tell() {
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        changed.notify_all();
    }

    void wait() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return done; });
    }
};

namespace {

// The threads that run work: one more starts only when none is idle, and none ever ends.
class KeptThreads {
public:
    void run(std::function<void()> work, std::shared_ptr<WorkDone> finish) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back({std::move(work), std::move(finish)});
            if (idle_ == 0) {
                std::thread([this] { serve(); }).detach();
                return;
            }
            --idle_;
        }
        woken_.notify_one();
    }

private:
    struct Work {
        std::function<void()> run;
        std::shared_ptr<WorkDone> finish;
    };

    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            woken_.wait(lock, [this] { return !waiting_.empty(); });
            Work work = std::move(waiting_.front());
            waiting_.pop_front();
            lock.unlock();
            work.run();
            work.run = nullptr;
            lock.lock();
            // Idle before the work is told finished: whoever waited for it and starts more finds this thread.
            ++idle_;
            work.finish->tell();
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    std::deque<Work> waiting_;
    size_t idle_ = 0; // threads waiting for work that no run() has claimed yet
};

// Never destroyed: its threads may still wait on it while the process ends.
KeptThreads& kept_threads() {
    static auto* const threads = new KeptThreads;
    return *threads;
}

} // namespace

PooledThread::PooledThread(std::function<void()> work) : finish_(std::make_shared<WorkDone>()) {
    kept_threads().run(std::move(work), finish_);
}

PooledThread::~PooledThread() {
    if (joinable())
        join();
}

PooledThread& PooledThread::operator=(PooledThread&& other) noexcept {
    if (joinable())
        join();
    finish_ = std::move(other.finish_);
    return *this;
}

void PooledThread::join() {
    finish_->wait();
    finish_.reset();
}

} // namespace threads
