#pragma once

#include "search/search_thread.h"
#include "values/mining_journal.h"
#include "values/mining_run.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

namespace collect {

// A keyword whose every search failed in this run; it stays queued in the journal, so a resumed run tries it again.
struct FailedKeyword {
    QueuedKeyword keyword;
    search::SearchFailure failure; // of its last try
};

// Long-tail mining, breadth first: searches the seeds, then the similar and the exact keywords each search found,
// one level deeper, until the depth or keyword limit, an empty queue, or stop(). Keywords are compared by their
// exact text; none is searched twice. The searches run one at a time on a thread of their own, with a pause
// between them; pause() and stop() take effect at once, aborting the search under way, whose keyword stays first in
// the queue. A search that fails is tried again after a growing pause, a few times, then listed as failed. Qt Core
// only: the window's dialog and the command line both drive it.
class MiningRunner : public QObject {
    Q_OBJECT

public:
    static constexpr int tries_per_keyword = 3;

    explicit MiningRunner(search::SearchThread::Search search, QObject* parent = nullptr);

    // Keeps every run from now on in `journal` (not owned; nullptr keeps nothing). Set it between runs.
    void set_journal(MiningJournal* journal);
    // Keywords holding one of `words` are neither searched nor expanded, from the next run on.
    void set_excluded_words(QStringList words) { excluded_words_ = std::move(words); }
    // The pause before the first retry of a failed search; each further retry waits twice as long.
    void set_first_retry_pause(int milliseconds) { first_retry_pause_milliseconds_ = milliseconds; }

    // A new run, forgetting the last one; blank and repeated seeds are dropped, the others trimmed. False, and
    // nothing starts, when no seed is left.
    bool start(const MiningSettings& settings);
    // Goes on with a run the journal kept, from its first queued keyword.
    void resume(MiningState run);
    // No further keyword until go_on(); the search under way is aborted and will be made again.
    void pause();
    void go_on();
    // The search under way is aborted; the run stays in the journal, to be resumed.
    void stop();

    bool running() const { return running_; } // started and not yet ended, paused or not
    bool paused() const { return paused_; }
    // False without a journal, or once the journal failed: the run's searches are then kept nowhere by it.
    bool journal_kept() const { return journal_ != nullptr; }
    const MiningState& run() const { return run_; }
    const std::vector<FailedKeyword>& failed() const { return failed_; }
    int opportunities() const { return opportunities_; }
    // The keywords of this run left out for an excluded word, each counted once.
    int excluded() const { return excluded_; }
    // The level of the keyword under way or searched last.
    int current_level() const { return current_level_; }

signals:
    void keyword_done(const collect::MinedKeyword& mined);
    // A search failed; `retrying` while it has tries left.
    void keyword_failed(const collect::QueuedKeyword& keyword, const search::SearchFailure& failure, bool retrying);
    void paused_changed(bool paused);
    void journal_failed();
    void finished(bool completed); // completed: ended by itself, not by stop()

private:
    void begin_running();
    void search_next();
    void searched(search::SearchOutcome outcome);
    void mined(MinedKeyword mined);
    void failed(const search::SearchFailure& failure);
    void wait_for_next(int milliseconds);
    std::vector<QueuedKeyword> expand(const MinedKeyword& mined);
    bool queue(const QueuedKeyword& keyword);
    bool nothing_left() const;
    void note_journal_write(bool written);
    void end(bool completed);

    search::SearchThread thread_;
    MiningJournal* journal_ = nullptr;
    QTimer pause_;
    MiningState run_;
    std::vector<FailedKeyword> failed_;
    QSet<QString> seen_;               // searched or queued in this run
    QHash<QString, int> failed_tries_; // of the keywords whose search failed in this run
    QStringList excluded_words_;
    int first_retry_pause_milliseconds_ = 5000;
    int opportunities_ = 0;
    int excluded_ = 0;
    int current_level_ = 0;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace collect
