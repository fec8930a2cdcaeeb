#include "history/search_history.h"

#include "history/history_dialog.h"
#include "history/history_store.h"
#include "history/record_writer.h"

#include <QDateTime>
#include <QMenu>

namespace history {

namespace {

constexpr qsizetype longest_keyword_in_menu = 20;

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

RecordWriter& SearchHistory::writer() {
    if (!writer_)
        writer_ = std::make_unique<RecordWriter>(
            hooks_.database_path(), RecordWriter::Events{[this] { on_written(); },
                                                         [this](const QString& message) {
                                                             QMetaObject::invokeMethod(
                                                                 &news_, [this, message] { turn_off(message); },
                                                                 Qt::QueuedConnection);
                                                         }});
    return *writer_;
}

// On the writer's thread. One reload on its way covers every record written before it runs: news of each
// record would pile up while the window's thread is busy.
void SearchHistory::on_written() {
    post_once(reload_posted_, [this] {
        if (dialog_)
            dialog_->reload();
    });
}

void SearchHistory::post_once(std::atomic<bool>& posted, std::function<void()> news) {
    if (posted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &news_,
        [&posted, news = std::move(news)] {
            posted = false;
            news();
        },
        Qt::QueuedConnection);
}

Store* SearchHistory::reader() {
    if (off_)
        return nullptr;
    if (!reader_) {
        auto opened = std::make_unique<Store>(hooks_.database_path());
        if (const std::optional<QString> failure = opened->open()) {
            turn_off(*failure);
            return nullptr;
        }
        reader_ = std::move(opened);
    }
    return reader_.get();
}

void SearchHistory::record(const collect::KeywordRecord& found) {
    // Without a row the service gave no counts: nothing to draw and nothing the window showed.
    if (off_ || found.verdict.isEmpty())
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
    if (const std::optional<QString> failure = writer_->wait_until_written())
        turn_off(*failure);
}

void SearchHistory::add_menu_actions(QMenu& menu, const QString& row_keyword) {
    menu.addSeparator();
    menu.addAction(QStringLiteral("历史与趋势…"), [this] { open_dialog({}); })->setEnabled(!off_);
    if (!row_keyword.isEmpty())
        menu.addAction(QStringLiteral("查看「") + menu_keyword(row_keyword) + QStringLiteral("」的趋势"),
                       [this, row_keyword] { open_dialog(row_keyword); })
            ->setEnabled(!off_);
}

void SearchHistory::open_dialog(const QString& keyword) {
    finish_recording();
    Store* history = reader();
    if (!history)
        return;
    if (dialog_) {
        if (!keyword.isEmpty())
            dialog_->select_keyword(keyword);
    } else {
        HistoryDialog::Actions actions{hooks_.confirm, hooks_.choose_export_file, hooks_.show_message,
                                       [this](const QString& message) { turn_off(message); }};
        dialog_ = new HistoryDialog(*history, std::move(actions), keyword, window_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void SearchHistory::turn_off(const QString& message) {
    // The writer's news of its failure may still be on its way after finish_recording() reported it.
    if (off_)
        return;
    off_ = true;
    // Hidden at once, since it reads through the connection closed below; deleted later, since this may run in
    // one of its own slots.
    if (dialog_) {
        dialog_->hide();
        dialog_->deleteLater();
    }
    reader_.reset();
    writer_.reset();
    hooks_.show_message(message);
}

} // namespace history
