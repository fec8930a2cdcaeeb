#pragma once

#include "search/findings.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <vector>

namespace collect {

// Searches a list of keywords one after the other, each a whole blocking search, with a pause between them
// in which the event loop runs: so progress shows and stop() takes effect before the next keyword.
class KeywordBatch : public QObject {
    Q_OBJECT

public:
    using Search = std::function<search::Findings(const QString& keyword)>;

    explicit KeywordBatch(Search search, QObject* parent = nullptr);

    // Forgets the records of an earlier batch.
    void start(const QStringList& keywords, int pause_milliseconds);
    // Takes effect after the search under way, if any: no further keyword is searched.
    void stop();

    bool running() const { return running_; }
    const QStringList& keywords() const { return keywords_; }
    const std::vector<search::Findings>& records() const { return records_; }
    int opportunities() const;

signals:
    void keyword_starting(int number, const QString& keyword); // number counts from 1
    void keyword_done(const search::Findings& record);
    void finished(bool completed);

private:
    void search_next();
    bool all_searched() const;
    void end(bool completed);

    Search search_;
    QTimer pause_;
    QStringList keywords_;
    std::vector<search::Findings> records_;
    int pause_milliseconds_ = 0;
    bool running_ = false;
};

} // namespace collect
