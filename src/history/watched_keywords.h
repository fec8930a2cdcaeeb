#pragma once

#include "history/history_jobs.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "window_search/search_context.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace history {

class RecordWriter;

// The watched keywords as the window uses them: read, changed and collected by jobs on a thread of their own
// (HistoryJobs), each answer handed to the window's thread, where the list as last read is held for the menus.
// A job's failure is said when a team's server is only away, and handed on otherwise.
class WatchedKeywords {
public:
    struct Events {
        // Each on the window's thread.
        std::function<void()> read;    // a newer reading of the list
        std::function<void()> changed; // a keyword was watched or unwatched
        std::function<void(const QStringList& keywords)> collect;
        search::ShowMessage show_message;
        std::function<void(const Failure& failure)> failed; // anything but a team's server away
    };

    explicit WatchedKeywords(Events events);
    ~WatchedKeywords();
    WatchedKeywords(const WatchedKeywords&) = delete;
    WatchedKeywords& operator=(const WatchedKeywords&) = delete;

    // By the list as last read; nothing before the first reading.
    std::optional<bool> is_watched(const QString& keyword) const;
    // One reading at a time: asked again while a team's server keeps one waiting, it adds none.
    void read(const HistoryLocation& location);
    void set_watched(const HistoryLocation& location, const QString& keyword, bool watched);
    // Hands the watched keywords without a search of today to `collect`, once the searches `written_first` was
    // given are written; says so when there are none.
    void collect(const HistoryLocation& location, std::shared_ptr<RecordWriter> written_first);
    // The history moves elsewhere: the list is read again there.
    void forget();

private:
    // A job's failure, on the window's thread.
    void job_failed(const Failure& failure);

    Events events_;
    std::optional<QSet<QString>> watched_;
    bool reading_ = false;
    // Where the jobs' answers are handled; destroyed after the jobs have ended, it takes answers still on their way
    // with it.
    QObject on_window_thread_;
    // Last: its thread ends, with what it still had to do, before the members its jobs reach.
    HistoryJobs jobs_;
};

} // namespace history
