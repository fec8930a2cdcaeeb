#pragma once

#include "collect/collection_actions.h"
#include "history/search_record.h"
#include "search/search_context.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

namespace history {

class KeywordsModel;
class RecordsModel;
class Store;
class TrendChart;

// 历史与趋势: the keywords with their number of records and last search, a filter over them, and for the
// selected keyword its trend chart and its records; export, deletion and clearing.
class HistoryDialog : public QDialog {
public:
    struct Actions {
        std::function<bool(const QString& question)> confirm;
        collect::ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
        // The store failed and is closed: the message to show; the dialog is of no further use.
        std::function<void(const QString& message)> store_failed;
    };

    // Opens with `keyword` selected when the history holds it.
    HistoryDialog(Store& store, Actions actions, const QString& keyword, QWidget* parent);

    // Lists the keywords again, keeping the selection.
    void reload();
    // Clears the filter and selects `keyword` when the history holds it.
    void select_keyword(const QString& keyword);
    QString selected_keyword() const;

private:
    void fill_keywords();
    // Selects the keyword's row without showing it; false when the list does not show the keyword.
    bool select_quietly(const QString& keyword);
    void apply_filter();
    void show_selected();
    void export_records(const std::vector<SearchRecord>& records, const QString& name);
    void delete_keyword();
    void clear_history();

    Store& store_;
    Actions actions_;
    QLineEdit* filter_;
    KeywordsModel* keywords_model_;
    QTableView* keywords_;
    TrendChart* chart_;
    RecordsModel* records_model_;
    QTableView* records_view_;
    QPushButton* export_keyword_;
    QPushButton* delete_keyword_;
    QString shown_keyword_;
};

} // namespace history
