/*
 * Runs one blocking search per keyword from a single-shot timer. Each tick searches the keyword at
 * index records_.size() and appends its record, so the number of records is also the position in
 * the list, and then arms the timer for the next.
 */
#include "collect/keyword_batch.h"

#include <algorithm>

namespace collect {

KeywordBatch::KeywordBatch(Search search, QObject* parent) : QObject(parent), search_(std::move(search)) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &KeywordBatch::search_next);
}

void KeywordBatch::start(const QStringList& keywords, int pause_milliseconds) {
    keywords_ = keywords;
    records_.clear();
    records_.reserve(static_cast<std::size_t>(keywords.size()));
    pause_milliseconds_ = pause_milliseconds;
    running_ = true;
    // The first keyword also waits for the event loop, so that start() returns before any search.
    pause_.start(0);
}

void KeywordBatch::stop() {
    if (running_)
        end(false);
}

int KeywordBatch::opportunities() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const search::Findings& record) { return record.opportunity; }));
}

void KeywordBatch::search_next() {
    if (!running_)
        return;
    // An empty list arrives here with nothing to search and finishes as completed.
    if (all_searched()) {
        end(true);
        return;
    }
    const QString keyword = keywords_[static_cast<qsizetype>(records_.size())];
    emit keyword_starting(static_cast<int>(records_.size()) + 1, keyword);
    records_.push_back(search_(keyword));
    emit keyword_done(records_.back());
    // A slot of keyword_done may have called stop(), which has already emitted finished(false);
    // going on would arm the timer again or emit finished twice.
    if (!running_)
        return;
    if (all_searched())
        end(true);
    else
        pause_.start(pause_milliseconds_);
}

bool KeywordBatch::all_searched() const {
    return static_cast<qsizetype>(records_.size()) == keywords_.size();
}

void KeywordBatch::end(bool completed) {
    // Cleared before the signal, so that a slot of finished may start another batch.
    running_ = false;
    pause_.stop();
    emit finished(completed);
}

} // namespace collect
