#include "collect/mining_runner.h"

#include <algorithm>

namespace collect {

MiningRunner::MiningRunner(Search search, QObject* parent) : QObject(parent), search_(std::move(search)) {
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
    opportunities_ = 0;
    current_level_ = 0;
    for (const QString& seed : settings.seeds)
        if (!seed.trimmed().isEmpty())
            queue({seed, 0, QString()});
    if (run_.queue.empty())
        return false;
    if (journal_)
        keep(journal_->begin(run_));
    begin_running();
    return true;
}

void MiningRunner::resume(MiningState run) {
    run_ = std::move(run);
    seen_.clear();
    opportunities_ = 0;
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
    pause_.start(0);
}

void MiningRunner::pause() {
    if (!running_ || paused_)
        return;
    paused_ = true;
    pause_.stop();
    emit paused_changed(true);
}

void MiningRunner::go_on() {
    if (!running_ || !paused_)
        return;
    paused_ = false;
    pause_.start(0);
    emit paused_changed(false);
}

void MiningRunner::stop() {
    if (running_)
        end(false);
}

void MiningRunner::search_next() {
    if (!running_ || paused_)
        return;
    if (nothing_left()) {
        end(true);
        return;
    }
    const QueuedKeyword next = run_.queue.front();
    current_level_ = next.level;
    emit keyword_starting(next);
    MinedKeyword mined{search_(next.keyword), next.level, next.source};
    // The service is asked for exactly this text: its findings go under it, whatever the search made of it.
    mined.found.keyword = next.keyword;
    run_.queue.pop_front();
    run_.mined.push_back(mined);
    opportunities_ += mined.found.opportunity ? 1 : 0;
    const std::vector<QueuedKeyword> queued = expand(mined);
    if (journal_)
        keep(journal_->record(mined, queued));
    emit keyword_done(run_.mined.back());
    if (!running_ || paused_)
        return;
    if (nothing_left())
        end(true);
    else
        pause_.start(run_.settings.pause_milliseconds);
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
    const auto planned = static_cast<qsizetype>(run_.mined.size() + run_.queue.size());
    if (keyword.keyword.isEmpty() || planned >= run_.settings.keyword_limit || seen_.contains(keyword.keyword))
        return false;
    seen_.insert(keyword.keyword);
    run_.queue.push_back(keyword);
    return true;
}

bool MiningRunner::nothing_left() const {
    return run_.queue.empty() || static_cast<qsizetype>(run_.mined.size()) >= run_.settings.keyword_limit;
}

void MiningRunner::keep(bool written) {
    if (written)
        return;
    journal_ = nullptr;
    emit journal_failed();
}

void MiningRunner::end(bool completed) {
    running_ = false;
    paused_ = false;
    pause_.stop();
    if (completed && journal_)
        keep(journal_->finish());
    emit finished(completed);
}

} // namespace collect
