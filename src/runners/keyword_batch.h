#pragma once

#include "search/search_thread.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace collect {

// Searches a list of keywords one after the other on a thread of its own, with a pause between them: the thread
// that runs the batch (the window's, the command line's) never waits for the service, and stop() ends the batch at
// once, aborting the search under way.
class KeywordBatch : public QObject {
    Q_OBJECT

public:
    explicit KeywordBatch(search::SearchThread::Search search, QObject* parent = nullptr);

    // Asked on the batch's thread before each keyword is searched: false skips it, with no outcome and no pause.
    using Gate = std::function<bool(const QString& keyword)>;

    // Forgets the outcomes of an earlier batch.
    void start(const QStringList& keywords, int pause_milliseconds);
    void set_gate(Gate gate) { gate_ = std::move(gate); }
    // The search under way is aborted and leaves no outcome.
    void stop();

    bool running() const { return running_; }
    const QStringList& keywords() const { return keywords_; }
    // One a keyword searched (not skipped), in order: its findings or why its search failed.
    const std::vector<search::SearchOutcome>& outcomes() const { return outcomes_; }
    // The findings of the keywords whose search did not fail, in order.
    std::vector<search::Findings> findings() const;
    int opportunities() const { return opportunities_; }
    int failures() const { return failures_; }

signals:
    void keyword_starting(int number, const QString& keyword); // number counts from 1
    void keyword_done(const search::SearchOutcome& outcome);
    void finished(bool completed);

private:
    void search_next();
    void searched(search::SearchOutcome outcome);
    bool all_searched() const;
    void end(bool completed);

    search::SearchThread thread_;
    QTimer pause_;
    QStringList keywords_;
    qsizetype next_ = 0; // the keyword to search or skip next
    Gate gate_;
    std::vector<search::SearchOutcome> outcomes_;
    int pause_milliseconds_ = 0;
    int opportunities_ = 0;
    int failures_ = 0;
    bool running_ = false;
};

} // namespace collect
