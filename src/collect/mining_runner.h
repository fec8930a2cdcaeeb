#pragma once

#include "collect/mining_journal.h"
#include "collect/mining_run.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>

namespace collect {

// Long-tail mining, breadth first: searches the seeds, then the similar and the exact keywords each search found,
// one level deeper, until the depth or keyword limit, an empty queue, or stop(). Keywords are compared by their
// exact text; none is searched twice. Each search is a whole blocking search, with a pause between them in which
// the event loop runs, so that pause() and stop() take effect after the search under way. Qt Core only: the
// window's dialog and the command line both drive it.
class MiningRunner : public QObject {
    Q_OBJECT

public:
    using Search = std::function<search::Findings(const QString& keyword)>;

    explicit MiningRunner(Search search, QObject* parent = nullptr);

    // Keeps every run from now on in `journal` (not owned; nullptr keeps nothing). Set it between runs.
    void set_journal(MiningJournal* journal);

    // A new run, forgetting the last one; blank and repeated seeds are dropped. False, and nothing starts, when no
    // seed is left.
    bool start(const MiningSettings& settings);
    // Goes on with a run the journal kept, from its first queued keyword.
    void resume(MiningState run);
    // After the search under way: no further keyword until go_on().
    void pause();
    void go_on();
    // After the search under way; the run stays in the journal, to be resumed.
    void stop();

    bool running() const { return running_; } // started and not yet ended, paused or not
    bool paused() const { return paused_; }
    bool journal_kept() const { return journal_ != nullptr; } // false too after the journal failed
    const MiningState& run() const { return run_; }
    int opportunities() const { return opportunities_; }
    // The level of the keyword under way or searched last.
    int current_level() const { return current_level_; }

signals:
    void keyword_starting(const collect::QueuedKeyword& keyword);
    void keyword_done(const collect::MinedKeyword& mined);
    void paused_changed(bool paused);
    void journal_failed();
    void finished(bool completed); // completed: ended by itself, not by stop()

private:
    void begin_running();
    void search_next();
    std::vector<QueuedKeyword> expand(const MinedKeyword& mined);
    bool queue(const QueuedKeyword& keyword);
    bool nothing_left() const;
    void keep(bool written);
    void end(bool completed);

    Search search_;
    MiningJournal* journal_ = nullptr;
    QTimer pause_;
    MiningState run_;
    QSet<QString> seen_; // searched or queued in this run
    int opportunities_ = 0;
    int current_level_ = 0;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace collect
