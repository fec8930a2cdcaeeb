#include "store/server_sending.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>

namespace history {

struct ServerSending::State {
    State(Server server, Events told)
        : sender(std::make_unique<ServerSender>(std::move(server), [this] { return !stopped; })),
          events(std::move(told)) {}

    // On the sending thread: sends what waits (`now`: away or not), tells what came of it and has the server tried
    // again once its pause is over, while it is away.
    void serve(const std::shared_ptr<State>& self, bool now);
    // With `mutex` held: posts the next try unless one is posted for that time already.
    void retry_later(const std::shared_ptr<State>& self);

    // The sending thread's alone: its connections are opened there at the first send, and closed there.
    std::unique_ptr<ServerSender> sender;
    std::optional<ServerSender::Clock::time_point> retry_at; // the try posted last

    const Events events;
    std::mutex mutex;
    threads::SerialWorker* worker = nullptr; // null once stopped: the worker may be gone
    std::atomic<bool> stopped = false;       // read by a send under way, outside the lock
    bool send_posted = false;                // a send() is queued that has not begun
    std::optional<Failure> refusal;          // once the server has refused: nothing more is sent
    ServerWait wait;
};

void ServerSending::State::serve(const std::shared_ptr<State>& self, bool now) {
    {
        const std::lock_guard lock(mutex);
        if (!now)
            send_posted = false;
        if (!worker || refusal)
            return;
    }
    if (!now && sender->server_away() && ServerSender::Clock::now() < sender->next_try()) {
        const std::lock_guard lock(mutex);
        retry_later(self);
        return;
    }
    const WriteResult sent = sender->send_waiting();
    const std::vector<SetAside> set_aside = sender->take_set_aside();
    const std::lock_guard lock(mutex);
    wait = {std::max(sender->waiting(), 0), sender->away(), sender->set_aside_count(), sender->elsewhere()};
    if (!worker)
        return; // stopped meanwhile: whoever would hear has gone
    if (!set_aside.empty())
        events.set_aside(set_aside);
    if (!sent) {
        refusal = sent.failure();
        events.refused(*refusal);
        return;
    }
    if (!sender->server_away()) {
        retry_at.reset();
        events.sent();
        return;
    }
    retry_later(self);
}

void ServerSending::State::retry_later(const std::shared_ptr<State>& self) {
    const ServerSender::Clock::time_point due = sender->next_try();
    if (retry_at == due || !worker)
        return;
    retry_at = due;
    worker->post_at(due, [self, due](const std::stop_token&) {
        if (self->retry_at != due)
            return; // another time was set since
        self->retry_at.reset();
        self->serve(self, false);
    });
}

ServerSending::ServerSending(Server server, Events events)
    : state_(std::make_shared<State>(std::move(server), std::move(events))),
      worker_(threads::StopRule::drop, {}, [state = state_] { state->sender.reset(); }) {
    state_->worker = &worker_;
}

ServerSending::~ServerSending() {
    bool stopped_before = false;
    {
        const std::lock_guard lock(state_->mutex);
        stopped_before = state_->worker == nullptr;
        state_->worker = nullptr;
        state_->stopped = true;
    }
    if (!stopped_before)
        worker_.stop();
}

void ServerSending::send() {
    const std::lock_guard lock(state_->mutex);
    if (!state_->worker || state_->send_posted || state_->refusal)
        return;
    state_->send_posted = true;
    worker_.post([state = state_] { state->serve(state, false); });
}

WriteResult ServerSending::try_now() {
    // A try dropped by stop() on another thread breaks its promise, which ends the wait too.
    auto tried = std::make_shared<std::promise<void>>();
    std::future<void> ended = tried->get_future();
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->worker || state_->refusal || !worker_.post([state = state_, tried] {
                state->serve(state, true);
                tried->set_value();
            }))
            return state_->refusal ? WriteResult(*state_->refusal) : WriteResult();
    }
    ended.wait();
    const std::lock_guard lock(state_->mutex);
    return state_->refusal ? WriteResult(*state_->refusal) : WriteResult();
}

void ServerSending::stop() {
    {
        const std::lock_guard lock(state_->mutex);
        if (!state_->worker)
            return;
        state_->worker = nullptr;
        state_->stopped = true;
    }
    worker_.stop_without_waiting();
}

void ServerSending::note_waiting(int records) {
    const std::lock_guard lock(state_->mutex);
    state_->wait.records = records;
}

ServerWait ServerSending::wait() {
    const std::lock_guard lock(state_->mutex);
    return state_->wait;
}

} // namespace history
