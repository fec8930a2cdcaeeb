#pragma once

#include "collect/export_file.h"
#include "collect/keyword_file.h"
#include "collect/list_origin.h"
#include "collect/mining_dialog.h"
#include "runners/keyword_batch.h"
#include "search/search_thread.h"
#include "window_search/search_context.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractItemView;
class QMenu;

namespace roots {
class WordBook;
}

namespace collect {

class BatchDialog;

// What takes the window's findings out of it: copy (Ctrl+C and context menus) and CSV export on the results
// view and the four lists, batch collection from the keyword box's context menu, and long-tail mining from it and
// from a row of the results view.
class CollectionActions : public QObject {
public:
    using Confirm = std::function<bool(const QString& question)>;

    // The batch and mining runs search the service of `window_search` on threads of their own, and hand what they
    // find to its `search_completed`; they never touch the window's controls.
    CollectionActions(const search::SearchContext& window_search, ChooseExportFile choose_export_file,
                      ChooseKeywordFile choose_keyword_file, Confirm confirm, QWidget* window);
    ~CollectionActions() override;

    // Opens the batch dialog and runs the keywords as a batch there; a batch under way goes on, and a message says
    // so.
    void collect_keywords(const QStringList& keywords);
    // Stops a running batch or mining run, aborting the search under way.
    void stop_batch();

    // Where mining runs are kept so that they can be resumed; without it they are not kept.
    void keep_mining_runs_in(MiningDialog::JournalSource journal) { mining_journal_ = std::move(journal); }
    // The word lists and segmenter the dialogs' roots use; without it they use lists of their own, kept nowhere.
    void use_word_book(roots::WordBook& book) { book_ = &book; }
    // Opens 挖掘长尾词 with `seeds` (one a line) unless a run is under way.
    void open_mining_dialog(const QString& seeds);
    // Whether a mining run is under way, paused or not.
    bool mining() const { return mining_dialog_ && mining_dialog_->runner().running(); }

    // Lets a layer above add its entries to the results view's context menu, given the keyword of the row
    // under the mouse or selected (empty when there is none).
    using MenuAddition = std::function<void(QMenu& menu, const QString& row_keyword)>;
    void extend_results_menu(MenuAddition addition) { results_menu_addition_ = std::move(addition); }
    // The same for the keyword box's context menu, after 挖掘长尾词….
    void extend_keyword_menu(std::function<void(QMenu& menu)> addition) {
        keyword_menu_addition_ = std::move(addition);
    }

private:
    using Table = std::function<QList<QStringList>()>;

    struct ViewTables {
        std::function<QStringList(int row)> row;
        Table everything;
        Table exported;
        std::function<QString()> keyword; // names the exported file
    };

    void add_copy_and_export(QAbstractItemView* view, const ViewTables& tables);
    void add_results_view_actions();
    void add_list_actions();
    void open_view_menu(QAbstractItemView* view, const ViewTables& tables, QPoint position);
    void open_keyword_menu(QPoint position);
    BatchDialog& open_batch_dialog();
    void export_table(const QList<QStringList>& rows, const QString& keyword, ExportFormat format,
                      const QList<QStringList>& groups = {});
    roots::WordBook& word_book();

    search::SearchControls controls_;
    ChooseExportFile choose_export_file_;
    ChooseKeywordFile choose_keyword_file_;
    search::ShowMessage show_message_;
    Confirm confirm_;
    search::SearchThread::Search search_;
    search::SearchCompleted record_findings_;
    QWidget* window_;
    ListOrigin* similar_origin_;
    ListOrigin* exact_origin_;
    ListOrigin* regions_origin_;
    QPointer<BatchDialog> batch_dialog_;
    QPointer<MiningDialog> mining_dialog_;
    MiningDialog::JournalSource mining_journal_;
    MenuAddition results_menu_addition_;
    std::function<void(QMenu& menu)> keyword_menu_addition_;
    roots::WordBook* book_ = nullptr;
    std::unique_ptr<roots::WordBook> own_book_;
};

} // namespace collect
