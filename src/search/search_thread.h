#pragma once

#include "search/search_outcome.h"

#include "threads/serial_worker.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

namespace search {

// Runs searches one at a time on a thread of its own, so that the thread that asks for them (the window's, the
// command line's) never waits for the service. Each outcome comes back as a value on the asking thread, through
// its event loop.
class SearchThread {
public:
    using Search = std::function<SearchOutcome(const QString& keyword, const std::stop_token& stop)>;
    using Done = std::function<void(SearchOutcome outcome)>;

    // `search` runs on the thread; it must end soon after a stop through its token.
    explicit SearchThread(Search search);
    // Stops the search under way and waits for the thread, which a stopped search ends at once.
    ~SearchThread();
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;

    // Searches `keyword` unless a search is under way; `done` then hears its outcome on this thread.
    bool start(const QString& keyword, Done done);
    // Stops the search under way, mid-transfer; its `done` is never called.
    void abort();
    bool busy() const { return busy_; }

private:
    void hand_back(std::uint64_t number, SearchOutcome outcome);

    Search search_;
    std::unique_ptr<QObject> receiver_; // lives on the asking thread: outcomes are delivered to it
    std::uint64_t number_ = 0;          // the asking thread's: the search whose outcome is awaited
    Done done_;                         // the asking thread's
    bool busy_ = false;                 // the asking thread's
    threads::SerialWorker worker_;      // last: it starts once everything it reads exists
};

} // namespace search
