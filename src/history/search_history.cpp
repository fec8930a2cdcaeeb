#include "history/search_history.h"

#include "history/corrupt_file.h"
#include "history/history_dialog.h"
#include "history/history_store.h"
#include "history/instance_mark.h"
#include "history/mining_records.h"
#include "history/record_writer.h"

#include <QDateTime>
#include <QMenu>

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

SearchHistory::SearchHistory(HistoryHooks hooks, QWidget* window) : hooks_(std::move(hooks)), window_(window) {}

SearchHistory::~SearchHistory() {
    delete dialog_;
}

HistoryDialog* SearchHistory::dialog() const {
    return dialog_;
}

// Again at each use until it is held: another instance may have been checking for marks the last time.
void SearchHistory::mark_in_use() {
    if (!mark_)
        mark_ = std::make_unique<InstanceMark>(hooks_.database_path());
    mark_->hold();
}

roots::WordBook::Keeping SearchHistory::word_list_keeping() {
    mark_in_use();
    const QString path = hooks_.database_path();
    return {[path]() -> std::optional<roots::WordLists> {
                Store store(path);
                if (!open_patiently(store))
                    return std::nullopt;
                Outcome<roots::WordLists> lists = store.word_lists();
                return lists.ok() ? std::optional(std::move(lists).rows()) : std::nullopt;
            },
            [path](const roots::WordLists& lists) {
                Store store(path);
                if (open_patiently(store))
                    store.keep_word_lists(lists);
            }};
}

RecordWriter& SearchHistory::writer() {
    mark_in_use();
    if (!writer_) {
        writer_ = std::make_unique<RecordWriter>(hooks_.database_path(),
                                                 RecordWriter::Events{[this] { on_written(); },
                                                                      [this](const Failure& failure) {
                                                                          QMetaObject::invokeMethod(
                                                                              &on_window_thread_,
                                                                              [this, failure] { turn_off(failure); },
                                                                              Qt::QueuedConnection);
                                                                      }});
    }
    return *writer_;
}

// On the writer's thread. One reload on its way covers every record written before it runs: news of each
// record would pile up while the window's thread is busy.
void SearchHistory::on_written() {
    post_once(reload_posted_, [this] {
        if (dialog_ && !off_)
            dialog_->reload();
    });
}

void SearchHistory::post_once(std::atomic<bool>& posted, std::function<void()> news) {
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
            hooks_.database_path(),
            MiningRecords::Events{[this](const Failure& failure) {
                                      QMetaObject::invokeMethod(
                                          &on_window_thread_, [this, failure] { turn_off(failure); },
                                          Qt::QueuedConnection);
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
        auto opened = std::make_shared<Store>(hooks_.database_path());
        if (const Written open = opened->open(); !open) {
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
    post_once(wake_posted_, [this] {
        if (writer_)
            writer_->wake();
    });
}

void SearchHistory::finish_recording() {
    if (!writer_)
        return;
    if (const Written written = writer_->wait_until_written(); !written)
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
}

void SearchHistory::add_watch_action(QMenu& menu, const QString& row_keyword) {
    const std::optional<bool> watched =
        read<bool>([&row_keyword](Store& store) { return store.is_watched(row_keyword); });
    const bool is_watched = watched.value_or(false);
    menu.addAction((is_watched ? QStringLiteral("取消关注「") : QStringLiteral("关注「")) + menu_keyword(row_keyword) +
                       QStringLiteral("」"),
                   [this, row_keyword, is_watched] { set_watched(row_keyword, !is_watched); })
        ->setEnabled(watched.has_value());
}

template <typename Rows> std::optional<Rows> SearchHistory::read(const std::function<Outcome<Rows>(Store&)>& reading) {
    const std::shared_ptr<Store> store = reader();
    if (!store)
        return std::nullopt;
    Outcome<Rows> outcome = reading(*store);
    if (outcome.ok())
        return std::move(outcome).rows();
    turn_off(outcome.failure());
    return std::nullopt;
}

void SearchHistory::set_watched(const QString& keyword, bool watched) {
    const std::shared_ptr<Store> store = reader();
    if (!store)
        return;
    if (const Written changed =
            watched ? store->watch(keyword, QDateTime::currentDateTimeUtc()) : store->unwatch(keyword);
        !changed)
        return turn_off(changed.failure());
    if (dialog_)
        dialog_->reload();
}

void SearchHistory::collect_watched() {
    // Today's searches still on their way to the file count as collected.
    finish_recording();
    const std::optional<QStringList> keywords =
        read<QStringList>([](Store& store) { return store.watched_not_searched_on(QDate::currentDate()); });
    if (!keywords)
        return;
    if (!keywords->isEmpty())
        return hooks_.collect_keywords(*keywords);
    const std::optional<QStringList> watched = read<QStringList>([](Store& store) { return store.watched_keywords(); });
    if (watched)
        hooks_.show_message(watched->isEmpty()
                                ? QStringLiteral("还没有关注的关键字：在历史与趋势中或结果列表的右键菜单中关注。")
                                : QStringLiteral("关注的关键字今天都已采集。"));
}

// The reader opens the file first: a file that cannot be used turns the history off instead of opening the dialog.
void SearchHistory::open_dialog(const QString& keyword) {
    finish_recording();
    if (reader())
        show_dialog(keyword);
}

void SearchHistory::show_dialog(const QString& keyword) {
    if (dialog_) {
        if (!keyword.isEmpty())
            dialog_->select_keyword(keyword);
    } else {
        HistoryDialog::Actions actions{hooks_.confirm, hooks_.choose_export_file, hooks_.show_message,
                                       [this](const Failure& failure) { turn_off(failure); }, word_book_};
        dialog_ = new HistoryDialog(Place(hooks_.database_path()), std::move(actions), keyword, window_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void SearchHistory::turn_off(Failure failure) {
    // The writer's news of its failure may still be on its way after finish_recording() reported it.
    if (off_)
        return;
    off_ = true;
    // Hidden at once and deleted later, since this may run in one of its own slots; its connection is closed now,
    // so that whatever it still does reads nothing and a corrupt file can be put aside.
    if (dialog_) {
        dialog_->hide();
        dialog_->stop_reading();
        dialog_->deleteLater();
    }
    if (reader_)
        reader_->close();
    reader_.reset();
    // Kept, closed: a mining run may still hold it, and learns from its next call that the run is no longer kept.
    if (mining_)
        mining_->close();
    // The file has just failed: the records waiting are dropped, and counted, rather than each made to wait out the
    // busy timeout here; only the one under way is waited for.
    int unwritten = 0;
    if (writer_) {
        writer_->drop_pending();
        writer_->wait_until_written();
        unwritten = writer_->unwritten();
        writer_.reset();
    }
    mark_.reset();
    if (failure.kind == Failure::Kind::corrupt)
        failure.reason += set_aside_corrupt(failure.path);
    QString message = failure.message();
    if (unwritten > 0)
        message += QStringLiteral("最近 %1 次搜索没有记入历史。").arg(unwritten);
    hooks_.show_message(message);
}

} // namespace history
