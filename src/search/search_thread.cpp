#include "search/search_thread.h"

namespace search {

// Stopping aborts the search under way and waits for it, which a stopped search ends at once.
SearchThread::SearchThread(Search search)
    : search_(std::move(search)), receiver_(std::make_unique<QObject>()),
      worker_(threads::StopRule::abort, [receiver = receiver_.get()](std::function<void()> answer) {
          QMetaObject::invokeMethod(receiver, std::move(answer), Qt::QueuedConnection);
      }) {}

SearchThread::~SearchThread() {
    abort();
}

bool SearchThread::start(const QString& keyword, Done done) {
    if (busy_)
        return false;
    busy_ = true;
    done_ = std::move(done);
    worker_.ask([this, keyword](const std::stop_token& stop) { return search_(keyword, stop); },
                [this, number = ++number_](SearchOutcome outcome) { hand_back(number, std::move(outcome)); });
    return true;
}

void SearchThread::abort() {
    if (!busy_)
        return;
    busy_ = false;
    done_ = nullptr;
    ++number_; // an outcome already on its way is dropped
    worker_.cancel();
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
