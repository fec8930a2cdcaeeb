#include "runners/keyword_batch.h"

namespace collect {

KeywordBatch::KeywordBatch(search::SearchThread::Search search, QObject* parent)
    : QObject(parent), thread_(std::move(search)) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &KeywordBatch::search_next);
}

void KeywordBatch::start(const QStringList& keywords, int pause_milliseconds) {
    keywords_ = keywords;
    outcomes_.clear();
    outcomes_.reserve(static_cast<std::size_t>(keywords.size()));
    next_ = 0;
    pause_milliseconds_ = pause_milliseconds;
    opportunities_ = 0;
    failures_ = 0;
    running_ = true;
    // The first keyword also waits for the event loop, so that start() returns before any search.
    pause_.start(0);
}

void KeywordBatch::stop() {
    if (!running_)
        return;
    thread_.abort();
    end(false);
}

std::vector<search::Findings> KeywordBatch::findings() const {
    std::vector<search::Findings> found;
    for (const search::SearchOutcome& outcome : outcomes_)
        if (outcome)
            found.push_back(outcome.findings);
    return found;
}

void KeywordBatch::search_next() {
    if (!running_)
        return;
    while (!all_searched() && gate_ && !gate_(keywords_[next_]))
        ++next_;
    if (all_searched()) {
        end(true);
        return;
    }
    const QString keyword = keywords_[next_++];
    emit keyword_starting(static_cast<int>(next_), keyword);
    thread_.start(keyword, [this](search::SearchOutcome outcome) { searched(std::move(outcome)); });
}

void KeywordBatch::searched(search::SearchOutcome outcome) {
    opportunities_ += outcome && outcome.findings.opportunity ? 1 : 0;
    failures_ += outcome ? 0 : 1;
    outcomes_.push_back(std::move(outcome));
    emit keyword_done(outcomes_.back());
    if (!running_)
        return;
    if (all_searched())
        end(true);
    else
        pause_.start(pause_milliseconds_);
}

bool KeywordBatch::all_searched() const {
    return next_ == keywords_.size();
}

void KeywordBatch::end(bool completed) {
    running_ = false;
    pause_.stop();
    emit finished(completed);
}

} // namespace collect
