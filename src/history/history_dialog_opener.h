#pragma once

#include "history/history_dialog.h"
#include "store/store_failure.h"
#include "store/team_server.h"

#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

namespace history {

class Store;

// Opens 历史与趋势 over the history in use, beside the window, or brings up the one open. A file is opened first
// through a connection of the window's own, kept until the history is left: a file that cannot be used is reported
// instead of the dialog opening. A team's server is never waited for here: the dialog says itself when the server
// is away.
class HistoryDialogOpener {
public:
    HistoryDialogOpener(HistoryDialog::Actions actions, QWidget* window);
    ~HistoryDialogOpener();
    HistoryDialogOpener(const HistoryDialogOpener&) = delete;
    HistoryDialogOpener& operator=(const HistoryDialogOpener&) = delete;

    // With `keyword` selected unless it is empty; the failure that kept the file from opening, if any.
    WriteResult open(const HistoryLocation& location, const QString& keyword);
    // Lists the keywords again in the dialog, if it is open.
    void reload();
    // The word lists and segmenter of the dialog's 词根 tab.
    void use_word_book(roots::WordBook& book) { actions_.word_book = &book; }
    // Closes the dialog and the window's own connection.
    void close();
    HistoryDialog* dialog() const;

private:
    void show(const HistoryLocation& location, const QString& keyword);

    HistoryDialog::Actions actions_;
    QWidget* window_;
    std::unique_ptr<Store> store_;
    QPointer<HistoryDialog> dialog_;
};

} // namespace history
