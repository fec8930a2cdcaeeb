/*
 * Runs each reading, change and collection of the watched keywords as a job on the store's thread
 * and posts its answer to the window's thread. Only those answers and calls from the window touch
 * the held list and the reading flag, so neither needs a lock. A job gets either a store or the
 * failure to open it, and carries any failure by value in its answer. The held list follows the
 * store: it is replaced by a reading and adjusted after a successful change.
 */
#include "history/watched_keywords.h"

#include "store/history_store.h"
#include "store/record_writer.h"

#include <QDate>
#include <QDateTime>

namespace history {

WatchedKeywords::WatchedKeywords(Events events) : events_(std::move(events)) {}

WatchedKeywords::~WatchedKeywords() = default;

// No value means not yet read, which callers must tell apart from not watched.
std::optional<bool> WatchedKeywords::is_watched(const QString& keyword) const {
    if (!watched_)
        return std::nullopt;
    return watched_->contains(keyword);
}

void WatchedKeywords::read(const HistoryLocation& location) {
    if (reading_)
        return;
    reading_ = true;
    jobs_.post(location, [this](Store* store, const Failure* failure) {
        // Copied, because the answer runs later on another thread and can't rely on the job's
        // pointer.
        std::optional<Failure> failed = failure ? std::optional(*failure) : std::nullopt;
        QStringList keywords;
        if (store) {
            ReadResult<QStringList> read = store->watched_keywords();
            if (read.ok())
                keywords = std::move(read).rows();
            else
                failed = read.failure();
        }
        QMetaObject::invokeMethod(
            &on_window_thread_,
            [this, failed, keywords] {
                // Cleared before the failure is looked at, or one failed reading would block all
                // later ones.
                reading_ = false;
                // A server away leaves the list as it was: opening a menu is no reason for a message.
                if (failed && failed->kind == Failure::Kind::server_away)
                    return;
                if (failed)
                    return job_failed(*failed);
                watched_ = QSet<QString>(keywords.begin(), keywords.end());
                events_.read();
            },
            Qt::QueuedConnection);
    });
}

void WatchedKeywords::set_watched(const HistoryLocation& location, const QString& keyword, bool watched) {
    // Taken when the user asks, not when the job gets its turn, which may be much later if a
    // server is slow.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    jobs_.post(location, [this, keyword, watched, now](Store* store, const Failure* failure) {
        std::optional<Failure> failed = failure ? std::optional(*failure) : std::nullopt;
        if (store) {
            const WriteResult changed = watched ? store->watch(keyword, now) : store->unwatch(keyword);
            if (!changed)
                failed = changed.failure();
        }
        QMetaObject::invokeMethod(
            &on_window_thread_,
            [this, keyword, watched, failed] {
                if (failed)
                    return job_failed(*failed);
                // Without a reading there is nothing to adjust: a list started from this one
                // keyword would make is_watched() answer false for all the others.
                if (watched_ && watched)
                    watched_->insert(keyword);
                else if (watched_)
                    watched_->remove(keyword);
                events_.changed();
            },
            Qt::QueuedConnection);
    });
}

// Today's searches still on their way count as collected: the job waits for them on its own thread.
void WatchedKeywords::collect(const HistoryLocation& location, std::shared_ptr<RecordWriter> written_first) {
    jobs_.post(location, [this, written_first](Store* store, const Failure* failure) {
        // Must come before the store is asked, or a keyword whose search of today is not yet
        // written would be collected a second time.
        if (written_first)
            written_first->wait_until_written();
        std::optional<Failure> failed = failure ? std::optional(*failure) : std::nullopt;
        QStringList keywords;
        bool any_watched = true;
        if (store) {
            // The date is taken after the wait, so a wait past midnight asks about the new day.
            ReadResult<QStringList> due = store->watched_not_searched_on(QDate::currentDate());
            if (due.ok())
                keywords = std::move(due).rows();
            else
                failed = due.failure();
        }
        // An empty answer has two meanings, so the whole list is read to choose the message: three
        // keywords all searched today give the first text, no watched keywords at all the second.
        if (store && !failed && keywords.isEmpty()) {
            const ReadResult<QStringList> watched = store->watched_keywords();
            if (watched.ok())
                any_watched = !watched.rows().isEmpty();
            else
                failed = watched.failure();
        }
        QMetaObject::invokeMethod(
            &on_window_thread_,
            [this, failed, keywords, any_watched] {
                if (failed)
                    return job_failed(*failed);
                if (!keywords.isEmpty())
                    return events_.collect(keywords);
                events_.show_message(
                    any_watched ? QStringLiteral("关注的关键字今天都已采集。")
                                : QStringLiteral("还没有关注的关键字：在历史与趋势中或结果列表的右键菜单中关注。"));
            },
            Qt::QueuedConnection);
    });
}

// Clearing the flag too lets read() post a job for the new place even if an answer from the old
// one is outstanding.
void WatchedKeywords::forget() {
    watched_.reset();
    reading_ = false;
}

// A server away is passing, so it only gives a message and never reaches `failed`; read() drops
// that case before it gets here.
void WatchedKeywords::job_failed(const Failure& failure) {
    if (failure.kind == Failure::Kind::server_away)
        return events_.show_message(failure.where() + failure.reason +
                                    QStringLiteral("。请稍后再试；搜索照常记录，等服务器恢复后发送。"));
    events_.failed(failure);
}

} // namespace history
