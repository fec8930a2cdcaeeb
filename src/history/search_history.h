#pragma once

#include "collect/collection_actions.h"
#include "collect/keyword_record.h"
#include "search/search_context.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class QWidget;

namespace history {

class HistoryDialog;
class Store;

struct HistoryHooks {
    std::function<QString()> database_path;
    search::ShowMessage show_message;
    std::function<bool(const QString& question)> confirm;
    collect::ChooseExportFile choose_export_file;
};

// The window's history: records every search that added a row and opens 历史与趋势. The database is opened on
// first use; any failure of it turns the history off for the rest of the run with one message, and the
// searches go on.
class SearchHistory {
public:
    SearchHistory(HistoryHooks hooks, QWidget* window);
    ~SearchHistory();

    void record(const collect::KeywordRecord& found);
    // Adds 历史与趋势… and, for a row's keyword, 查看「关键字」的趋势 to the results view's context menu.
    void add_menu_actions(QMenu& menu, const QString& row_keyword);
    void open_dialog(const QString& keyword);

    bool is_off() const { return off_; }
    HistoryDialog* dialog() const;

private:
    Store* store();
    void turn_off(const QString& message);

    HistoryHooks hooks_;
    QWidget* window_;
    std::unique_ptr<Store> store_;
    bool off_ = false;
    QPointer<HistoryDialog> dialog_;
};

} // namespace history
