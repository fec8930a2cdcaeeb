#pragma once

#include "collect/export_file.h"
#include "history/search_record.h"
#include "history/store_failure.h"
#include "search/search_context.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace collect {
class RootsPanel;
}
namespace roots {
class WordBook;
}

namespace history {

class KeywordsModel;
class RecordsModel;
class Store;
class TrendChart;

// 历史与趋势: the keywords with their number of records and last search, a filter over them, and for the
// selected keyword its trend chart and its records; export, deletion and clearing; 关注 and 取消关注 of the
// selected keyword, and 只看关注.
class HistoryDialog : public QDialog {
public:
    struct Actions {
        std::function<bool(const QString& question)> confirm;
        collect::ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
        // A read or write failed and the store is closed; the dialog is of no further use.
        std::function<void(const Failure& failure)> store_failed;
        // The word lists and segmenter of the 词根 tab; without it the dialog has none.
        roots::WordBook* word_book = nullptr;
    };

    // Opens with `keyword` selected when the history holds it. The dialog shares the store, so that it can
    // never read through a store that is gone.
    HistoryDialog(std::shared_ptr<Store> store, Actions actions, const QString& keyword, QWidget* parent);

    // Lists the keywords again, keeping the selection.
    void reload();
    // Clears the filter and selects `keyword` when the history holds it.
    void select_keyword(const QString& keyword);
    QString selected_keyword() const;

private:
    void make_controls();
    void lay_out();
    void connect_controls();
    void fill_keywords();
    // Selects the keyword's row without showing it; false when the list does not show the keyword.
    bool select_quietly(const QString& keyword);
    void apply_filter();
    void apply_roots();
    void show_selected();
    void show_trend();
    void export_records(const QString& keyword, const QString& name);
    void delete_keyword();
    void toggle_watch();
    void show_watch_state();
    void clear_history();
    // The rows of a read, or nothing after reporting its failure.
    template <typename Rows> std::optional<Rows> rows_of(Outcome<Rows> outcome);
    // Reports the store's first failure; the dialog reads nothing after it.
    void fail(const Failure& failure);

    std::shared_ptr<Store> store_;
    Actions actions_;
    bool failed_ = false;
    QLineEdit* filter_ = nullptr;
    QCheckBox* watched_only_ = nullptr;
    KeywordsModel* keywords_model_ = nullptr;
    QTableView* keywords_ = nullptr;
    collect::RootsPanel* roots_ = nullptr;
    TrendChart* chart_ = nullptr;
    RecordsModel* records_model_ = nullptr;
    QTableView* records_view_ = nullptr;
    QPushButton* export_keyword_ = nullptr;
    QPushButton* export_all_ = nullptr;
    QPushButton* delete_keyword_ = nullptr;
    QPushButton* watch_ = nullptr;
    QPushButton* clear_all_ = nullptr;
    QPushButton* close_ = nullptr;
    QString shown_keyword_;
};

} // namespace history
