#include "history/search_history.h"

#include "history/history_dialog.h"
#include "store/corrupt_file.h"
#include "store/history_store.h"
#include "store/instance_mark.h"
#include "store/mining_records.h"
#include "store/record_writer.h"

#include <QDateTime>
#include <QMenu>

#include <mutex>

namespace history {

namespace {

constexpr qsizetype longest_keyword_in_menu = 20;

const QString run_replaced_message =
    QStringLiteral("另一个正在运行的本程序开始了新的长尾词挖掘（或继续了这一次），取代了这次挖掘的记录："
                   "这次挖掘照常进行，搜索照常记入历史，但它不能再被继续。");

QString menu_keyword(const QString& keyword) {
    QString text = keyword.size() > longest_keyword_in_menu ? keyword.left(longest_keyword_in_menu) + u'…' : keyword;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

struct SearchHistory::SharedLocation {
    std::mutex mutex;
    HistoryLocation place;

    HistoryLocation copy() {
        const std::lock_guard lock(mutex);
        return place;
    }
};

SearchHistory::SearchHistory(HistoryHooks hooks, QWidget* window) : hooks_(std::move(hooks)), window_(window) {}

SearchHistory::~SearchHistory() {
    delete dialog_;
}

HistoryDialog* SearchHistory::dialog() const {
    return dialog_;
}

// Only ever set on the window's thread, which therefore reads it without the lock.
const HistoryLocation& SearchHistory::place() {
    if (!location_) {
        location_ = std::make_shared<SharedLocation>();
        location_->place = hooks_.place();
    }
    return location_->place;
}

// Again at each use until it is held: another instance may have been checking for marks the last time. A server
// needs none: nobody sets it aside.
void SearchHistory::mark_in_use() {
    const QString* path = std::get_if<QString>(&place());
    if (!path)
        return;
    if (!mark_)
        mark_ = std::make_unique<InstanceMark>(*path);
    mark_->hold();
}

roots::WordBook::Keeping SearchHistory::word_list_keeping() {
    mark_in_use();
    const auto opened = [shared = location_] {
        auto store = std::visit([](const auto& where) { return std::make_unique<Store>(where); }, shared->copy());
        return open_patiently(*store) ? std::move(store) : nullptr;
    };
    return {[opened]() -> std::optional<roots::WordLists> {
                const std::unique_ptr<Store> store = opened();
                if (!store)
                    return std::nullopt;
                ReadResult<roots::WordLists> lists = store->word_lists();
                return lists.ok() ? std::optional(std::move(lists).rows()) : std::nullopt;
            },
            [opened](const roots::WordLists& lists) {
                if (const std::unique_ptr<Store> store = opened())
                    store->keep_word_lists(lists);
            }};
}

RecordWriter& SearchHistory::writer() {
    mark_in_use();
    if (!writer_) {
        writer_ = std::make_shared<RecordWriter>(
            place(), RecordWriter::Events{[this] { on_written(); },
                                          [this](const Failure& failure) {
                                              QMetaObject::invokeMethod(
                                                  &on_window_thread_, [this, failure] { turn_off(failure); },
                                                  Qt::QueuedConnection);
                                          }});
    }
    return *writer_;
}

// On the writer's thread. One reload on its way covers every record written before it runs: news of each
// record would pile up while the window's thread is busy.
void SearchHistory::on_written() {
    post_unless_pending(reload_posted_, [this] {
        if (dialog_ && !off_)
            dialog_->reload();
    });
}

void SearchHistory::post_unless_pending(std::atomic<bool>& posted, std::function<void()> news) {
    if (posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &on_window_thread_,
        [&posted, news = std::move(news)] {
            posted = false;
            news();
        },
        Qt::QueuedConnection);
}

collect::MiningJournal* SearchHistory::mining_journal() {
    if (off_)
        return nullptr;
    mark_in_use();
    if (!mining_) {
        // Told after the journal's call has returned, as the writer's failures are.
        mining_ = std::make_unique<MiningRecords>(
            place(), MiningRecords::Events{
                         [this](const Failure& failure) {
                             QMetaObject::invokeMethod(
                                 &on_window_thread_, [this, failure] { turn_off(failure); }, Qt::QueuedConnection);
                         },
                         [this] {
                             QMetaObject::invokeMethod(
                                 &on_window_thread_, [this] { hooks_.show_message(run_replaced_message); },
                                 Qt::QueuedConnection);
                         }});
    }
    return mining_.get();
}

std::shared_ptr<Store> SearchHistory::reader() {
    if (off_)
        return nullptr;
    mark_in_use();
    if (!reader_) {
        auto opened = std::visit([](const auto& where) { return std::make_shared<Store>(where); }, place());
        if (const WriteResult open = opened->open(); !open) {
            turn_off(open.failure());
            return nullptr;
        }
        reader_ = std::move(opened);
    }
    return reader_;
}

void SearchHistory::record(const search::Findings& found) {
    // Without a row too: it counts as a watched keyword's collection of the day.
    if (off_)
        return;
    writer().add(found, QDateTime::currentDateTimeUtc());
    // The writer is woken once the window is idle: the search need not wait for a thread to be scheduled.
    post_unless_pending(wake_posted_, [this] {
        if (writer_)
            writer_->wake();
    });
}

void SearchHistory::finish_recording() {
    if (!writer_ || on_server())
        return;
    if (const WriteResult written = writer_->wait_until_written(); !written)
        turn_off(written.failure());
}

void SearchHistory::add_menu_actions(QMenu& menu, const QString& row_keyword) {
    menu.addSeparator();
    menu.addAction(QStringLiteral("历史与趋势…"), [this] { open_dialog({}); })->setEnabled(!off_);
    if (!row_keyword.isEmpty()) {
        menu.addAction(QStringLiteral("查看「") + menu_keyword(row_keyword) + QStringLiteral("」的趋势"),
                       [this, row_keyword] { open_dialog(row_keyword); })
            ->setEnabled(!off_);
        add_watch_action(menu, row_keyword);
    }
    menu.addAction(QStringLiteral("采集关注的关键字"), [this] { collect_watched(); })->setEnabled(!off_);
    add_waiting_line(menu);
}

void SearchHistory::add_watch_action(QMenu& menu, const QString& row_keyword) {
    QAction* action = menu.addAction(QString());
    QObject::connect(action, &QAction::triggered, &on_window_thread_,
                     [this, row_keyword] { set_watched(row_keyword, !(watched_ && watched_->contains(row_keyword))); });
    watch_action_ = action;
    watch_action_keyword_ = row_keyword;
    show_watched(action, row_keyword);
    if (!off_)
        read_watched();
}

void SearchHistory::show_watched(QAction* action, const QString& keyword) {
    const bool is_watched = watched_ && watched_->contains(keyword);
    action->setText((is_watched ? QStringLiteral("取消关注「") : QStringLiteral("关注「")) + menu_keyword(keyword) +
                    QStringLiteral("」"));
    action->setEnabled(watched_.has_value() && !off_);
}

void SearchHistory::add_waiting_line(QMenu& menu) {
    const std::optional<RecordWriter::ServerWait> waiting = server_wait();
    if (!waiting || waiting->records == 0)
        return;
    const QString text = waiting->away ? QStringLiteral("%1 次搜索等待团队服务器：它暂时无法连接").arg(waiting->records)
                                       : QStringLiteral("%1 次搜索正在发送到团队服务器").arg(waiting->records);
    menu.addAction(text)->setEnabled(false);
}

// The queue is one for the writer and a mining run alike: either counts what waits in it.
std::optional<RecordWriter::ServerWait> SearchHistory::server_wait() {
    if (!on_server())
        return std::nullopt;
    if (writer_)
        return writer_->server_wait();
    if (mining_)
        return mining_->server_wait();
    return std::nullopt;
}

// One reading at a time: menus opened while a server keeps it waiting add none.
void SearchHistory::read_watched() {
    if (reading_watched_)
        return;
    reading_watched_ = true;
    jobs_.post(place(), [this](Store* store, const Failure* failure) {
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
                reading_watched_ = false;
                // A server away leaves the entry as it was: opening a menu is no reason for a message.
                if (failed && failed->kind == Failure::Kind::server_away)
                    return;
                if (failed)
                    return job_failed(*failed);
                watched_ = QSet<QString>(keywords.begin(), keywords.end());
                if (watch_action_)
                    show_watched(watch_action_, watch_action_keyword_);
            },
            Qt::QueuedConnection);
    });
}

void SearchHistory::set_watched(const QString& keyword, bool watched) {
    if (off_)
        return;
    mark_in_use();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    jobs_.post(place(), [this, keyword, watched, now](Store* store, const Failure* failure) {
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
                if (watched_ && watched)
                    watched_->insert(keyword);
                else if (watched_)
                    watched_->remove(keyword);
                if (dialog_)
                    dialog_->reload();
            },
            Qt::QueuedConnection);
    });
}

void SearchHistory::collect_watched() {
    if (off_)
        return;
    mark_in_use();
    // Today's searches still on their way count as collected: the job waits for them on its own thread.
    std::shared_ptr<RecordWriter> written_first = writer_;
    jobs_.post(place(), [this, written_first](Store* store, const Failure* failure) {
        if (written_first)
            written_first->wait_until_written();
        std::optional<Failure> failed = failure ? std::optional(*failure) : std::nullopt;
        QStringList keywords;
        bool any_watched = true;
        if (store) {
            ReadResult<QStringList> due = store->watched_not_searched_on(QDate::currentDate());
            if (due.ok())
                keywords = std::move(due).rows();
            else
                failed = due.failure();
        }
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
                    return hooks_.collect_keywords(keywords);
                hooks_.show_message(
                    any_watched ? QStringLiteral("关注的关键字今天都已采集。")
                                : QStringLiteral("还没有关注的关键字：在历史与趋势中或结果列表的右键菜单中关注。"));
            },
            Qt::QueuedConnection);
    });
}

void SearchHistory::job_failed(const Failure& failure) {
    if (failure.kind == Failure::Kind::server_away)
        return hooks_.show_message(failure.where() + failure.reason +
                                   QStringLiteral("。请稍后再试；搜索照常记录，等服务器恢复后发送。"));
    turn_off(failure);
}

// The reader opens the file first: a file that cannot be used turns the history off instead of opening the dialog.
// A team's server is never waited for here: the dialog says itself when the server is away.
void SearchHistory::open_dialog(const QString& keyword) {
    if (off_)
        return;
    finish_recording();
    if (on_server() || reader())
        show_dialog(keyword);
}

void SearchHistory::show_dialog(const QString& keyword) {
    if (dialog_) {
        if (!keyword.isEmpty())
            dialog_->select_keyword(keyword);
    } else {
        HistoryDialog::Actions actions{hooks_.confirm, hooks_.choose_export_file, hooks_.show_message,
                                       [this](const Failure& failure) { turn_off(failure); }, word_book_};
        dialog_ = new HistoryDialog(place(), std::move(actions), keyword, window_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

// Hidden at once and deleted later, since this may run in one of the dialog's own slots; its connection is closed
// now, so that whatever it still does reads nothing and a corrupt file can be put aside.
void SearchHistory::close_readers() {
    if (dialog_) {
        dialog_->hide();
        dialog_->stop_reading();
        dialog_->deleteLater();
    }
    if (reader_)
        reader_->close();
    reader_.reset();
}

void SearchHistory::reopen() {
    close_readers();
    if (writer_ && on_server())
        writer_->queue_without_sending();
    writer_.reset();
    if (mining_)
        left_journals_.push_back(std::move(mining_));
    mark_.reset();
    watched_.reset();
    reading_watched_ = false;
    off_ = false;
    if (location_) {
        const std::lock_guard lock(location_->mutex);
        location_->place = hooks_.place();
    }
}

void SearchHistory::turn_off(Failure failure) {
    // The writer's news of its failure may still be on its way after finish_recording() reported it.
    if (off_)
        return;
    off_ = true;
    close_readers();
    // Kept, closed: a mining run may still hold it, and learns from its next call that the run is no longer kept.
    if (mining_)
        mining_->close();
    // The file has just failed: the records waiting are dropped, and counted, rather than each made to wait out the
    // busy timeout here; only the one under way is waited for. A server's are kept in its queue for a later run.
    int unwritten = 0;
    if (writer_ && on_server()) {
        writer_->queue_without_sending();
    } else if (writer_) {
        writer_->drop_pending();
        writer_->wait_until_written();
        unwritten = writer_->unwritten();
    }
    writer_.reset();
    mark_.reset();
    if (failure.kind == Failure::Kind::corrupt)
        failure.reason += set_aside_corrupt(failure.path);
    QString message = failure.message();
    if (unwritten > 0)
        message += QStringLiteral("最近 %1 次搜索没有记入历史。").arg(unwritten);
    hooks_.show_message(message);
}

} // namespace history
