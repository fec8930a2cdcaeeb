#include "runners/mining_runner.h"

#include "values/excluded_words.h"

#include <algorithm>

namespace collect {

MiningRunner::MiningRunner(search::SearchThread::Search search, QObject* parent)
    : QObject(parent), thread_(std::move(search)) {
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &MiningRunner::search_next);
}

void MiningRunner::set_journal(MiningJournal* journal) {
    journal_ = journal;
}

bool MiningRunner::start(const MiningSettings& settings) {
    run_ = MiningState{settings, {}, {}};
    run_.settings.depth = std::clamp(settings.depth, 1, deepest_mining_level);
    run_.settings.keyword_limit = std::max(settings.keyword_limit, 1);
    run_.settings.pause_milliseconds = std::max(settings.pause_milliseconds, 0);
    seen_.clear();
    failed_tries_.clear();
    failed_.clear();
    opportunities_ = 0;
    excluded_ = 0;
    current_level_ = 0;
    run_.settings.seeds.clear();
    for (const QString& seed : settings.seeds)
        if (queue({seed.trimmed(), 0, QString()}))
            run_.settings.seeds.append(seed.trimmed());
    if (run_.queue.empty())
        return false;
    if (journal_)
        note_journal_write(journal_->begin(run_));
    begin_running();
    return true;
}

void MiningRunner::resume(MiningState run) {
    run_ = std::move(run);
    seen_.clear();
    failed_tries_.clear();
    failed_.clear();
    opportunities_ = 0;
    excluded_ = 0;
    for (const MinedKeyword& mined : run_.mined) {
        seen_.insert(mined.found.keyword);
        opportunities_ += mined.found.opportunity ? 1 : 0;
    }
    for (const QueuedKeyword& queued : run_.queue)
        seen_.insert(queued.keyword);
    current_level_ = run_.mined.empty() ? 0 : run_.mined.back().level;
    begin_running();
}

void MiningRunner::begin_running() {
    running_ = true;
    paused_ = false;
    // The first keyword also waits for the event loop, so that starting returns before any search.
    wait_for_next(0);
}

void MiningRunner::pause() {
    if (!running_ || paused_)
        return;
    paused_ = true;
    thread_.abort();
    pause_.stop();
    emit paused_changed(true);
}

void MiningRunner::go_on() {
    if (!running_ || !paused_)
        return;
    paused_ = false;
    wait_for_next(0);
    emit paused_changed(false);
}

void MiningRunner::stop() {
    if (!running_)
        return;
    thread_.abort();
    end(false);
}

void MiningRunner::search_next() {
    if (!running_ || paused_)
        return;
    if (nothing_left()) {
        end(true);
        return;
    }
    current_level_ = run_.queue.front().level;
    thread_.start(run_.queue.front().keyword, [this](search::SearchOutcome outcome) { searched(std::move(outcome)); });
}

void MiningRunner::searched(search::SearchOutcome outcome) {
    const QueuedKeyword next = run_.queue.front();
    if (!outcome) {
        failed(*outcome.failure);
        return;
    }
    MinedKeyword found{std::move(outcome.findings), next.level, next.source};
    // The service is asked for exactly this text: its findings go under it, whatever the search made of it.
    found.found.keyword = next.keyword;
    mined(std::move(found));
}

void MiningRunner::mined(MinedKeyword mined) {
    run_.queue.pop_front();
    run_.mined.push_back(std::move(mined));
    opportunities_ += run_.mined.back().found.opportunity ? 1 : 0;
    const std::vector<QueuedKeyword> queued = expand(run_.mined.back());
    if (journal_)
        note_journal_write(journal_->record(run_.mined.back(), queued));
    emit keyword_done(run_.mined.back());
    wait_for_next(run_.settings.pause_milliseconds);
}

// The keyword keeps its place at the head of the queue while it has tries left; then it leaves the queue of this
// run, but not the journal's: nothing records it as searched.
void MiningRunner::failed(const search::SearchFailure& failure) {
    const QueuedKeyword keyword = run_.queue.front();
    const int tries = ++failed_tries_[keyword.keyword];
    const bool retrying = tries < tries_per_keyword;
    emit keyword_failed(keyword, failure, retrying);
    if (retrying) {
        wait_for_next(first_retry_pause_milliseconds_ << (tries - 1));
        return;
    }
    run_.queue.pop_front();
    failed_.push_back({keyword, failure});
    wait_for_next(run_.settings.pause_milliseconds);
}

void MiningRunner::wait_for_next(int milliseconds) {
    if (!running_ || paused_)
        return;
    if (nothing_left())
        end(true);
    else
        pause_.start(milliseconds);
}

// The similar keywords, then the exact ones, not yet searched or queued. A keyword the service knew nothing of
// lists none; the last level expands nothing, and the queue holds no more than the limit leaves room for, so
// that what waits is what will be searched.
std::vector<QueuedKeyword> MiningRunner::expand(const MinedKeyword& mined) {
    std::vector<QueuedKeyword> added;
    if (!mined.found.has_row() || mined.level >= run_.settings.depth)
        return added;
    for (const QStringList* list : {&mined.found.similar, &mined.found.exact})
        for (const QString& keyword : *list) {
            const QueuedKeyword next{keyword, mined.level + 1, mined.found.keyword};
            if (queue(next))
                added.push_back(next);
        }
    return added;
}

bool MiningRunner::queue(const QueuedKeyword& keyword) {
    if (keyword.keyword.isEmpty() || seen_.contains(keyword.keyword))
        return false;
    if (holds_excluded_word(keyword.keyword, excluded_words_)) {
        seen_.insert(keyword.keyword);
        ++excluded_;
        return false;
    }
    const auto planned = static_cast<qsizetype>(run_.mined.size() + run_.queue.size() + failed_.size());
    if (planned >= run_.settings.keyword_limit)
        return false;
    seen_.insert(keyword.keyword);
    run_.queue.push_back(keyword);
    return true;
}

bool MiningRunner::nothing_left() const {
    return run_.queue.empty() || static_cast<qsizetype>(run_.mined.size()) >= run_.settings.keyword_limit;
}

void MiningRunner::note_journal_write(bool written) {
    if (written)
        return;
    journal_ = nullptr;
    emit journal_failed();
}

// A run with failed keywords is not finished in the journal: resuming it tries them again.
void MiningRunner::end(bool completed) {
    running_ = false;
    paused_ = false;
    pause_.stop();
    if (completed && journal_ && failed_.empty())
        note_journal_write(journal_->finish());
    emit finished(completed);
}

} // namespace collect
