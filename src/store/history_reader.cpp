#include "store/history_reader.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace history {

// What the reader's thread and the reader share; each holds it as long as it needs it.
struct Reader::Shared {
    std::mutex mutex;
    std::condition_variable waiting;
    std::deque<std::pair<quint64, Job>> jobs; // each with its number, in the order posted
    quint64 posted = 0;
    bool stopping = false;
    // Where answers are delivered, on the reader's thread of birth; null once the reader is gone.
    QObject* receiver = nullptr;
    // Read and written on the receiver's thread only: answers already queued when the reader went are dropped.
    bool delivering = true;
};

namespace {

std::unique_ptr<Store> store_for(const HistoryLocation& place) {
    if (const Server* server = std::get_if<Server>(&place))
        return std::make_unique<Store>(*server);
    return std::make_unique<Store>(std::get<QString>(place));
}

} // namespace

Reader::Reader(HistoryLocation place)
    : shared_(std::make_shared<Shared>()), on_server_(std::holds_alternative<Server>(place)) {
    shared_->receiver = new QObject;
    thread_ = threads::PooledThread([shared = shared_, place = std::move(place)] {
        // Made, used and closed on this thread, as Qt SQL's connections must be.
        const std::unique_ptr<Store> store = store_for(place);
        std::optional<Failure> away;
        quint64 posted_when_away = 0;
        std::unique_lock lock(shared->mutex);
        for (;;) {
            shared->waiting.wait(lock, [&shared] { return shared->stopping || !shared->jobs.empty(); });
            if (shared->stopping)
                return;
            auto [number, job] = std::move(shared->jobs.front());
            shared->jobs.pop_front();
            lock.unlock();
            std::optional<Failure> not_open;
            if (!store->is_open()) {
                // The jobs that queued up while a server did not answer are told at once, rather than each made
                // to wait out the connect timeout again; a job posted since tries again.
                if (away && number <= posted_when_away) {
                    not_open = away;
                } else if (const WriteResult opened = open_patiently(*store); !opened) {
                    not_open = opened.failure();
                    away = not_open->kind == Failure::Kind::server_away ? not_open : std::nullopt;
                    const std::lock_guard reading(shared->mutex);
                    posted_when_away = shared->posted;
                }
            }
            std::function<void()> answer = job(not_open ? nullptr : store.get(), not_open ? &*not_open : nullptr);
            lock.lock();
            if (shared->receiver)
                QMetaObject::invokeMethod(
                    shared->receiver,
                    [shared, answer = std::move(answer)] {
                        if (shared->delivering)
                            answer();
                    },
                    Qt::QueuedConnection);
        }
    });
}

Reader::~Reader() {
    stop();
}

void Reader::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    shared_->delivering = false;
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopping = true;
        shared_->jobs.clear();
        std::swap(receiver, shared_->receiver);
    }
    shared_->waiting.notify_one();
    // Later: this may run in one of the answers it delivers.
    receiver->deleteLater();
    if (on_server_)
        thread_.detach();
    else
        thread_.join();
}

void Reader::post(Job job) {
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->stopping)
            return;
        shared_->jobs.emplace_back(++shared_->posted, std::move(job));
    }
    shared_->waiting.notify_one();
}

} // namespace history
