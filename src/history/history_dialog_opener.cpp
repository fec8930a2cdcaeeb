#include "history/history_dialog_opener.h"

#include "store/history_store.h"

namespace history {

HistoryDialogOpener::HistoryDialogOpener(HistoryDialog::Actions actions, QWidget* window)
    : actions_(std::move(actions)), window_(window) {}

HistoryDialogOpener::~HistoryDialogOpener() {
    delete dialog_;
}

HistoryDialog* HistoryDialogOpener::dialog() const {
    return dialog_;
}

WriteResult HistoryDialogOpener::open(const HistoryLocation& location, const QString& keyword) {
    const QString* path = std::get_if<QString>(&location);
    if (path && !store_) {
        auto opened = std::make_unique<Store>(*path);
        if (const WriteResult open = opened->open(); !open)
            return open;
        store_ = std::move(opened);
    }
    show(location, keyword);
    return {};
}

void HistoryDialogOpener::show(const HistoryLocation& location, const QString& keyword) {
    if (dialog_) {
        if (!keyword.isEmpty())
            dialog_->select_keyword(keyword);
    } else {
        dialog_ = new HistoryDialog(location, actions_, keyword, window_);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

void HistoryDialogOpener::reload() {
    if (dialog_)
        dialog_->reload();
}

// Hidden at once and deleted later, since this may run in one of the dialog's own slots; its connection is closed
// now, so that whatever it still does reads nothing and a corrupt file can be put aside.
void HistoryDialogOpener::close() {
    if (dialog_) {
        dialog_->hide();
        dialog_->stop_reading();
        dialog_->deleteLater();
    }
    if (store_)
        store_->close();
    store_.reset();
}

} // namespace history
