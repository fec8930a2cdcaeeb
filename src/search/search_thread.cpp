/*
 * Hands searches from the asking thread to a worker and brings the outcomes back. start puts a job
 * in waiting_, serve takes and runs it, and the outcome is queued to receiver_, on whose thread
 * hand_back runs. The job's number lets hand_back recognise and drop an outcome that abort has
 * overtaken.
 */
#include "search/search_thread.h"

namespace search {

SearchThread::SearchThread(Search search)
    : search_(std::move(search)), receiver_(std::make_unique<QObject>()),
      thread_([this, thread_stop = thread_stop_.get_token()] { serve(thread_stop); }) {}

SearchThread::~SearchThread() {
    // Aborting first empties waiting_, so serve finds no job once the thread is told to stop, and
    // leaves its loop.
    abort();
    thread_stop_.request_stop();
    thread_.join();
}

bool SearchThread::start(const QString& keyword, Done done) {
    if (busy_)
        return false;
    busy_ = true;
    done_ = std::move(done);
    const std::lock_guard lock(mutex_);
    waiting_ = Job{keyword, ++number_, search_stop_.get_token()};
    wake_.notify_one();
    return true;
}

void SearchThread::abort() {
    if (!busy_)
        return;
    busy_ = false;
    done_ = nullptr;
    ++number_; // an outcome already on its way is dropped
    const std::lock_guard lock(mutex_);
    waiting_.reset();
    search_stop_.request_stop();
    // A stop source can't be reset once stopped, so the next job needs a fresh one.
    search_stop_ = std::stop_source();
}

void SearchThread::serve(const std::stop_token& thread_stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, thread_stop, [this] { return waiting_.has_value(); }))
                return;
            job = std::move(*waiting_);
            waiting_.reset();
        }
        // Runs without the lock, which abort needs in order to stop it.
        SearchOutcome outcome = search_(job.keyword, job.stop);
        QMetaObject::invokeMethod(
            receiver_.get(),
            [this, number = job.number, outcome = std::move(outcome)]() mutable {
                hand_back(number, std::move(outcome));
            },
            Qt::QueuedConnection);
    }
}

void SearchThread::hand_back(std::uint64_t number, SearchOutcome outcome) {
    if (number != number_ || !busy_)
        return;
    // Cleared before the call, so that done can itself start the next search.
    busy_ = false;
    Done done = std::move(done_);
    done(std::move(outcome));
}

} // namespace search
