#include "store/history_reader.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <optional>

namespace history {

// What the reader and its worker's thread share; each holds it as long as it needs it.
struct Reader::Shared {
    explicit Shared(HistoryLocation place) : place(std::move(place)), receiver(new QObject) {}

    // On the worker's thread: opens the store unless it is open, then runs the job.
    std::function<void()> answer(quint64 number, const Job& job);
    // On the worker's thread: hands the answer to the receiver's, unless the reader is gone.
    void hand_back(const std::shared_ptr<Shared>& self, std::function<void()> answer);

    const HistoryLocation place;
    // The worker's thread's alone. The store is made, used and closed there, as Qt SQL's connections must be.
    std::unique_ptr<Store> store;
    std::optional<Failure> away;
    quint64 posted_when_away = 0;

    std::mutex mutex;
    quint64 posted = 0; // the jobs numbered so far, in the order posted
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

std::function<void()> Reader::Shared::answer(quint64 number, const Job& job) {
    if (!store)
        store = store_for(place);
    std::optional<Failure> not_open;
    if (!store->is_open()) {
        // The jobs that queued up while a server did not answer are told at once, rather than each made to wait out
        // the connect timeout again; a job posted since tries again.
        if (away && number <= posted_when_away) {
            not_open = away;
        } else if (const WriteResult opened = open_patiently(*store); !opened) {
            not_open = opened.failure();
            away = not_open->kind == Failure::Kind::server_away ? not_open : std::nullopt;
            const std::lock_guard lock(mutex);
            posted_when_away = posted;
        }
    }
    return job(not_open ? nullptr : store.get(), not_open ? &*not_open : nullptr);
}

void Reader::Shared::hand_back(const std::shared_ptr<Shared>& self, std::function<void()> answer) {
    const std::lock_guard lock(mutex);
    if (receiver)
        QMetaObject::invokeMethod(
            receiver,
            [self, answer = std::move(answer)] {
                if (self->delivering)
                    answer();
            },
            Qt::QueuedConnection);
}

// Stopping drops the jobs not begun.
Reader::Reader(HistoryLocation place)
    : shared_(std::make_shared<Shared>(std::move(place))), on_server_(std::holds_alternative<Server>(shared_->place)),
      worker_(
          threads::StopRule::drop,
          [shared = shared_](std::function<void()> answer) { shared->hand_back(shared, std::move(answer)); },
          [shared = shared_] { shared->store.reset(); }) {}

Reader::~Reader() {
    stop();
}

void Reader::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    shared_->delivering = false;
    if (on_server_)
        worker_.stop_without_waiting();
    else
        worker_.stop();
    QObject* receiver = nullptr;
    {
        const std::lock_guard lock(shared_->mutex);
        std::swap(receiver, shared_->receiver);
    }
    // Later: this may run in one of the answers it delivers.
    receiver->deleteLater();
}

void Reader::post(Job job) {
    // Numbered and queued at once, so that a job numbered before a server was found away was queued before too.
    const std::lock_guard lock(shared_->mutex);
    worker_.ask(
        [shared = shared_, number = ++shared_->posted, job = std::move(job)] { return shared->answer(number, job); },
        [](const std::function<void()>& answer) { answer(); });
}

} // namespace history
