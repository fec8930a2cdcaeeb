/*
 * Makes the journal of mining runs when it is first asked for and keeps it until the history
 * moves. The journal's callbacks do no work themselves: each queues a call to on_window_thread_,
 * where failures and messages are handled. leave() either destroys the journal or, for a run under
 * way, moves it to left_, which the next call of journal() empties.
 */
#include "history/mining_journals.h"

#include "store/queued_mining_journal.h"
#include "store/server_sender.h"

namespace history {

namespace {

const QString run_replaced_message =
    QStringLiteral("另一个正在运行的本程序开始了新的长尾词挖掘（或继续了这一次），取代了这次挖掘的记录："
                   "这次挖掘照常进行，搜索照常记入历史，但它不能再被继续。");

} // namespace

MiningJournals::MiningJournals(std::function<void(const Failure& failure)> failed, search::ShowMessage show_message)
    : failed_(std::move(failed)), show_message_(std::move(show_message)) {}

MiningJournals::~MiningJournals() = default;

QueuedMiningJournal& MiningJournals::journal(const HistoryLocation& location) {
    left_.clear();
    if (!journal_) {
        journal_ = std::make_unique<QueuedMiningJournal>(
            location,
            MiningRecords::Events{
                [this](const Failure& failure) {
                    // The failure is copied into the queued call, since the reference may not
                    // outlive the callback.
                    QMetaObject::invokeMethod(
                        &on_window_thread_, [this, failure] { failed_(failure); }, Qt::QueuedConnection);
                },
                [this] {
                    QMetaObject::invokeMethod(
                        &on_window_thread_, [this] { show_message_(run_replaced_message); }, Qt::QueuedConnection);
                },
                [this](const std::vector<SetAside>& set_aside) {
                    QMetaObject::invokeMethod(
                        &on_window_thread_, [this, set_aside] { show_message_(set_aside_message(set_aside)); },
                        Qt::QueuedConnection);
                }},
            [this](std::function<void()> answer) {
                QMetaObject::invokeMethod(&on_window_thread_, std::move(answer), Qt::QueuedConnection);
            });
    }
    return *journal_;
}

// Tells of the current journal only, whereas wait_until_written() also covers those in left_.
std::optional<RecordWriter::ServerWait> MiningJournals::server_wait() {
    if (!journal_)
        return std::nullopt;
    return journal_->server_wait();
}

void MiningJournals::wait_until_written() {
    if (journal_)
        journal_->wait_until_written();
    for (const std::unique_ptr<QueuedMiningJournal>& left : left_)
        left->wait_until_written();
}

// The journals in left_ are untouched: they record in other places than the history that failed.
void MiningJournals::close() {
    if (journal_)
        journal_->close();
}

void MiningJournals::leave(bool run_under_way) {
    if (journal_ && run_under_way)
        left_.push_back(std::move(journal_));
    // After the move above journal_ is already null and this does nothing; otherwise it destroys
    // the journal.
    journal_.reset();
}

} // namespace history
