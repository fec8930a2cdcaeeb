/*
 * Adds copying, exporting and context menus to the main window's results table and lists, and
 * opens the batch and mining dialogs from them and from the keyword field. Each view is described
 * by a ViewTables, a set of functions giving a row, everything, the table to export and its
 * keyword, so one menu and one copy handler serve them all and read the contents when used. The
 * two dialogs are created on first use and then kept; they share the search function, the
 * recording callback and the word book. Their exports and those of the views end in the same
 * export_table().
 */
#include "collect/collection_actions.h"

#include "collect/batch_dialog.h"
#include "collect/batch_table.h"
#include "collect/control_rows.h"
#include "collect/copy_key.h"
#include "collect/export_file.h"
#include "collect/right_click_guard.h"
#include "collect/tab_text.h"
#include "root_words/lexicon_folder.h"
#include "search/keyword_finder.h"
#include "word_book/word_book.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

#include <memory>
#include <optional>
#include <set>

namespace collect {

namespace {

// The row under `position` when there is one, otherwise the selected rows, in order.
std::set<int> chosen_rows(const QAbstractItemView* view, std::optional<QPoint> position) {
    // A row under the mouse wins over the selection: with rows 2 and 3 selected, a right click on
    // row 5 gives just 5. A click on empty space falls back to the selected rows.
    if (position) {
        const QModelIndex under_mouse = view->indexAt(*position);
        if (under_mouse.isValid())
            return {under_mouse.row()};
    }
    // selectedIndexes() lists cells, in no promised order; the set reduces a row's several cells
    // to one entry and sorts the rows.
    std::set<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    return rows;
}

void copy_to_clipboard(const QList<QStringList>& rows) {
    // With nothing to copy the clipboard keeps what it held.
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(tab_separated(rows));
}

QString entry_text(const QListWidget* list, int row) {
    // item() returns null for a row outside the list, which then counts as empty text.
    const QListWidgetItem* item = list->item(row);
    return item ? item->text() : QString();
}

} // namespace

CollectionActions::CollectionActions(const search::SearchContext& window_search, ChooseExportFile choose_export_file,
                                     ChooseKeywordFile choose_keyword_file, Confirm confirm, QWidget* window)
    : controls_(window_search.controls), choose_export_file_(std::move(choose_export_file)),
      choose_keyword_file_(std::move(choose_keyword_file)), show_message_(window_search.show_message),
      confirm_(std::move(confirm)),
      search_([finder = search::KeywordFinder(window_search.service_host)](
                  const QString& keyword, const std::stop_token& stop) { return finder.find(keyword, stop); }),
      record_findings_(window_search.search_completed), window_(window),
      similar_origin_(new ListOrigin(controls_.similar, controls_.keyword)),
      exact_origin_(new ListOrigin(controls_.exact, controls_.keyword)),
      regions_origin_(new ListOrigin(controls_.regions, controls_.keyword)) {
    add_results_view_actions();
    add_list_actions();
    // Qt emits customContextMenuRequested only under this policy; otherwise the field would open
    // its standard menu by itself.
    controls_.keyword->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(controls_.keyword, &QWidget::customContextMenuRequested, this, &CollectionActions::open_keyword_menu);
}

// The dialogs are children of window_, but their export callbacks capture this object and they may
// use its own word book. Deleting them in the body ends them before any member is destroyed. A
// dialog never opened is null, which delete accepts.
CollectionActions::~CollectionActions() {
    delete batch_dialog_;
    delete mining_dialog_;
}

// Reaches both dialogs' runners, though the name speaks of the batch alone. Either dialog may not
// have been created yet.
void CollectionActions::stop_batch() {
    if (batch_dialog_)
        batch_dialog_->batch().stop();
    if (mining_dialog_)
        mining_dialog_->runner().stop();
}

void CollectionActions::add_results_view_actions() {
    QTableWidget* results = controls_.results;
    // Copying everything and exporting use the same table here, and the keyword is read from the
    // field at the time of the export. The keyword lists instead ask their ListOrigin for it.
    add_copy_and_export(
        results, {[results](int row) { return row_texts(results, row); }, [results] { return results_table(results); },
                  [results] { return results_table(results); }, [this] { return controls_.keyword->text(); }});
}

void CollectionActions::add_list_actions() {
    const struct {
        QListWidget* list;
        const char* title;
        const ListOrigin* origin;
    } keyword_lists[] = {{controls_.similar, "网民搜索的类似关键字", similar_origin_},
                         {controls_.exact, "网民搜索的精确关键字", exact_origin_}};
    // Named copies, not a structured binding: clang 14 cannot capture a binding in a lambda.
    for (const auto& keyword_list : keyword_lists) {
        QListWidget* const list = keyword_list.list;
        const char* const title = keyword_list.title;
        const ListOrigin* const origin = keyword_list.origin;
        keep_selection_on_right_click(list);
        add_copy_and_export(list, {[list](int row) { return QStringList{entry_text(list, row)}; },
                                   [list] { return one_per_row(list_texts(list)); },
                                   [list, title = QString::fromUtf8(title), origin] {
                                       return keyword_list_table(title, origin->keyword(), list);
                                   },
                                   [origin] { return origin->keyword(); }});
    }
    // Copying takes only the list clicked, but an export from either one writes regions and
    // volumes together as one table.
    for (QListWidget* list : {controls_.regions, controls_.volumes})
        add_copy_and_export(list, {[list](int row) { return QStringList{entry_text(list, row)}; },
                                   [list] { return one_per_row(list_texts(list)); },
                                   [this] { return regions_and_volumes_table(controls_.regions, controls_.volumes); },
                                   [this] { return regions_origin_->keyword(); }});
}

void CollectionActions::add_copy_and_export(QAbstractItemView* view, const ViewTables& tables) {
    // The tables are captured by value, since the argument is gone by the time a key is pressed.
    // The key has no mouse position, so only the selection counts.
    on_copy_key(view, [view, tables] {
        QList<QStringList> rows;
        for (int row : chosen_rows(view, std::nullopt))
            rows.append(tables.row(row));
        copy_to_clipboard(rows);
    });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view, tables](QPoint position) { open_view_menu(view, tables, position); });
}

void CollectionActions::open_view_menu(QAbstractItemView* view, const ViewTables& tables, QPoint position) {
    // The rows are read before the menu opens, so 复制 takes what was there at the click. 复制全部 and
    // the exports read the view when they are triggered.
    QList<QStringList> chosen;
    for (int row : chosen_rows(view, position))
        chosen.append(tables.row(row));
    QMenu menu(view);
    QAction* copy = menu.addAction(QStringLiteral("复制"), [chosen] { copy_to_clipboard(chosen); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(!chosen.isEmpty());
    menu.addAction(QStringLiteral("复制全部"), [tables] { copy_to_clipboard(tables.everything()); });
    menu.addSeparator();
    menu.addAction(QStringLiteral("导出为CSV文件…"),
                   [this, tables] { export_table(tables.exported(), tables.keyword(), ExportFormat::csv); });
    menu.addAction(QStringLiteral("导出为Excel文件…"),
                   [this, tables] { export_table(tables.exported(), tables.keyword(), ExportFormat::xlsx); });
    if (view == controls_.results) {
        const std::set<int> rows = chosen_rows(view, position);
        // Mining starts from a single keyword, so several rows, no row or a blank first cell give
        // an empty string and no such entry. value(0) also yields an empty string for a row
        // without texts.
        const QString row_keyword = rows.size() == 1 ? row_texts(controls_.results, *rows.begin()).value(0) : QString();
        if (!row_keyword.isEmpty()) {
            menu.addSeparator();
            menu.addAction(QStringLiteral("从「%1」开始挖掘").arg(row_keyword),
                           [this, row_keyword] { open_mining_dialog(row_keyword); });
        }
        // Called even when row_keyword is empty, so the callback has to cope with that.
        if (results_menu_addition_)
            results_menu_addition_(menu, row_keyword);
    }
    // An item view reports the position in its viewport's coordinates, so the viewport does the
    // mapping; open_keyword_menu() can map with the line edit itself. exec() returns after the
    // menu closes, which lets the menu live on the stack.
    menu.exec(view->viewport()->mapToGlobal(position));
}

void CollectionActions::open_keyword_menu(QPoint position) {
    // The caller owns the menu createStandardContextMenu() returns, so the unique_ptr frees it
    // after exec().
    const std::unique_ptr<QMenu> menu(controls_.keyword->createStandardContextMenu());
    menu->addSeparator();
    menu->addAction(QStringLiteral("批量采集…"), this, [this] { open_batch_dialog(); });
    menu->addAction(QStringLiteral("挖掘长尾词…"), this,
                    [this] { open_mining_dialog(controls_.keyword->text().trimmed()); });
    if (keyword_menu_addition_)
        keyword_menu_addition_(*menu);
    menu->exec(controls_.keyword->mapToGlobal(position));
}

void CollectionActions::collect_keywords(const QStringList& keywords) {
    // Opened before the check, so that a batch under way comes to the front along with the
    // message. Without the check the request would be lost in silence, as BatchDialog::collect()
    // just returns while running.
    BatchDialog& dialog = open_batch_dialog();
    if (dialog.batch().running())
        show_message_(QStringLiteral("批量采集正在进行：请等它完成或停止后再采集。"));
    else
        dialog.collect(keywords);
}

BatchDialog& CollectionActions::open_batch_dialog() {
    // A later call finds the same dialog, with its list and results as they were left.
    if (!batch_dialog_)
        batch_dialog_ = new BatchDialog(
            search_, record_findings_,
            [this](const QList<QStringList>& rows, const QList<QStringList>& groups, ExportFormat format) {
                export_table(rows, QStringLiteral("批量采集"), format, groups);
            },
            {choose_keyword_file_, show_message_}, {choose_export_file_, show_message_}, word_book(), window_);
    batch_dialog_->show();
    batch_dialog_->raise();
    batch_dialog_->activateWindow();
    return *batch_dialog_;
}

void CollectionActions::open_mining_dialog(const QString& seeds) {
    if (!mining_dialog_)
        mining_dialog_ = new MiningDialog(
            search_, mining_journal_, record_findings_,
            [this](const QList<QStringList>& rows, const QList<QStringList>& groups, ExportFormat format) {
                export_table(rows, QStringLiteral("挖掘长尾词"), format, groups);
            },
            {choose_keyword_file_, show_message_}, confirm_, {choose_export_file_, show_message_}, word_book(),
            window_);
    // Done at each opening, so a dialog that already exists also receives the seeds of the latest
    // request.
    mining_dialog_->set_seeds(seeds);
    mining_dialog_->show();
    mining_dialog_->raise();
    mining_dialog_->activateWindow();
}

void CollectionActions::export_table(const QList<QStringList>& rows, const QString& keyword, ExportFormat format,
                                     const QList<QStringList>& groups) {
    // Without the qualifier the name would find this member function instead of the free one.
    collect::export_table(rows, keyword, format, choose_export_file_, show_message_, groups);
}

// A book already set in book_ is used as it is. Otherwise the first call builds one from the
// lexicon folder for the application's directory; own_book_ owns it and book_ points to it, so
// later calls and both dialogs get the same object.
roots::WordBook& CollectionActions::word_book() {
    if (!book_) {
        own_book_ = std::make_unique<roots::WordBook>(
            roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()), roots::WordBook::Keeping{});
        book_ = own_book_.get();
    }
    return *book_;
}

} // namespace collect
