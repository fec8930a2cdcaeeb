#include "history/search_history.h"

#include "history/history_dialog.h"
#include "history/history_store.h"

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

Store* SearchHistory::store() {
    if (off_)
        return nullptr;
    if (!store_) {
        auto opened = std::make_unique<Store>(hooks_.database_path());
        if (const std::optional<QString> failure = opened->open()) {
            turn_off(*failure);
            return nullptr;
        }
        store_ = std::move(opened);
    }
    return store_.get();
}

void SearchHistory::record(const collect::KeywordRecord& found) {
    // Without a row the service gave no counts: nothing to draw and nothing the window showed.
    if (found.verdict.isEmpty())
        return;
    Store* history = store();
    if (!history)
        return;
    if (const std::optional<QString> failure = history->append(found, QDateTime::currentDateTime()))
        return turn_off(*failure);
    if (dialog_)
        dialog_->reload();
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
    Store* history = store();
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
    off_ = true;
    if (dialog_)
        dialog_->deleteLater();
    store_.reset();
    hooks_.show_message(message);
}

} // namespace history
