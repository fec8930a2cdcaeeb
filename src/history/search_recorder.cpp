#include "history/search_recorder.h"

#include <QDateTime>

namespace history {

SearchRecorder::SearchRecorder(Events events) : events_(std::move(events)) {}

SearchRecorder::~SearchRecorder() = default;

void SearchRecorder::record(const HistoryLocation& location, const search::Findings& found) {
    start(location);
    writer_->add(found, QDateTime::currentDateTimeUtc());
    // The writer is woken once the window is idle: the search need not wait for a thread to be scheduled.
    post_unless_pending(wake_posted_, [this] {
        if (writer_)
            writer_->wake();
    });
}

void SearchRecorder::start(const HistoryLocation& location) {
    if (!writer_) {
        on_server_ = std::holds_alternative<Server>(location);
        // Records written: on the writer's thread. One piece of news on its way covers every record written before
        // it is handled: news of each record would pile up while the window's thread is busy.
        const auto written = [this] { post_unless_pending(written_posted_, events_.written); };
        writer_ = std::make_shared<RecordWriter>(
            location,
            RecordWriter::Events{
                written,
                [this](const Failure& failure) {
                    QMetaObject::invokeMethod(
                        &on_window_thread_, [this, failure] { events_.failed(failure); }, Qt::QueuedConnection);
                },
                written,
                [this](const std::vector<SetAside>& set_aside) {
                    QMetaObject::invokeMethod(
                        &on_window_thread_, [this, set_aside] { events_.set_aside(set_aside); }, Qt::QueuedConnection);
                }});
    }
}

void SearchRecorder::post_unless_pending(std::atomic<bool>& posted, std::function<void()> news) {
    if (posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &on_window_thread_,
        [&posted, news = std::move(news)] {
            posted = false;
            news();
        },
        Qt::QueuedConnection);
}

// For a team's server, the queue's write alone is waited for: the window closes, and the program ends, without
// waiting for the server. The writer is left, sending no more, so that a batch under way is not committed after the
// program has ended (it stays queued); the next start sends what waits, as does this one's next search.
WriteResult SearchRecorder::finish() {
    if (!writer_)
        return {};
    const WriteResult queued = writer_->wait_until_queued();
    if (on_server_)
        leave();
    return queued;
}

std::optional<RecordWriter::ServerWait> SearchRecorder::server_wait() {
    if (!writer_)
        return std::nullopt;
    return writer_->server_wait();
}

void SearchRecorder::leave() {
    if (writer_ && on_server_)
        writer_->queue_without_sending();
    writer_.reset();
}

// The file has just failed: the records waiting are dropped, and counted, rather than each made to wait out the busy
// timeout here; only the one under way is waited for. A server's are kept in its queue for a later run.
int SearchRecorder::stop() {
    int unwritten = 0;
    if (writer_ && on_server_) {
        writer_->queue_without_sending();
    } else if (writer_) {
        writer_->drop_pending();
        writer_->wait_until_written();
        unwritten = writer_->unwritten();
    }
    writer_.reset();
    return unwritten;
}

} // namespace history
