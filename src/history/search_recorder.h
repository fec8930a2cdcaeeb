#pragma once

#include "store/record_writer.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "values/findings.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace history {

// Records the window's searches through a RecordWriter, made at the first search, so that a search never waits for
// the disk or a team's server. The writer's news reaches the window's thread: that records were written (or reached
// a team's server), once for however many were written while the window was busy; its failure, once; records a
// team's server could not take.
class SearchRecorder {
public:
    struct Events {
        std::function<void()> written;                                         // on the window's thread
        std::function<void(const Failure& failure)> failed;                    // on the window's thread
        std::function<void(const std::vector<SetAside>& set_aside)> set_aside; // on the window's thread
    };

    explicit SearchRecorder(Events events);
    ~SearchRecorder();
    SearchRecorder(const SearchRecorder&) = delete;
    SearchRecorder& operator=(const SearchRecorder&) = delete;

    // A search that found no data too: it counts as a watched keyword's collection of the day.
    void record(const HistoryLocation& location, const search::Findings& found);
    // Makes the writer now, before any search: for a team's server it sends what earlier programs left waiting.
    void start(const HistoryLocation& location);
    // Returns once every search so far is written, for a team's server once it is in the local queue file, however
    // long a send under way takes, and sending ends there: the program may end now. The failure, if any.
    WriteResult finish();
    // The writer of the searches so far, for a job that must wait for them; null before the first search.
    std::shared_ptr<RecordWriter> writer() const { return writer_; }
    // What waits for a team's server; nothing before the first search.
    std::optional<RecordWriter::ServerWait> server_wait();
    // Leaves the searches so far to their writer, which writes them (for a team's server: queues them) as it ends;
    // the next search makes a new one.
    void leave();
    // Leaves the writer after the history has failed: how many searches it could not write.
    int stop();

private:
    // Posts `news` to the window's thread unless news under the same flag is still on its way.
    void post_unless_pending(std::atomic<bool>& posted, std::function<void()> news);

    Events events_;
    std::atomic<bool> wake_posted_{false};
    std::atomic<bool> written_posted_{false};
    // Where the writer's news is handled on the window's thread; destroyed after the writer has stopped (a job
    // that shares it must have ended), it takes news still on its way with it.
    QObject on_window_thread_;
    bool on_server_ = false; // where the writer records
    std::shared_ptr<RecordWriter> writer_;
};

} // namespace history
