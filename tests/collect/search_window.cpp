/*
 * Builds a small window with the main window's control names and wires it to the real search and
 * collection code. Both work on the same set of control pointers, so what a search puts into the
 * table and lists is what copying, exporting and batches read. The constructor therefore creates
 * all controls before either object, and connects the buttons and lists last.
 */
#include "search_window.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The parent owns the control. The names are Chinese text in UTF-8, and tests find controls by
// them, so they must be converted as such.
template <typename Control> Control* placed(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

QListWidget* keyword_list(QWidget* parent, const char* name, int x) {
    auto* list = placed<QListWidget>(parent, name, QRect(x, 8, 170, 440));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

SearchWindow::SearchWindow(const std::string& service_host, Hooks hooks) : hooks_(std::move(hooks)) {
    resize(960, 460);
    controls_.keyword = placed<QLineEdit>(this, "编辑框1", QRect(8, 8, 300, 28));
    controls_.keyword->setText(QStringLiteral("创业"));
    auto* search_button = placed<QPushButton>(this, "按钮1", QRect(8, 40, 160, 24));
    search_button->setText(QStringLiteral("搜索采集"));
    search_button->setAutoDefault(false);
    auto* clear_button = placed<QPushButton>(this, "按钮2", QRect(200, 40, 160, 24));
    clear_button->setText(QStringLiteral("清空数据"));
    clear_button->setAutoDefault(false);
    controls_.results = placed<QTableWidget>(this, "超级列表框1", QRect(8, 70, 420, 380));
    controls_.results->setColumnCount(4);
    controls_.results->setHorizontalHeaderLabels({QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                                                  QStringLiteral("包含明确需求数量"),
                                                  QStringLiteral("是否有商业机会")});
    controls_.results->verticalHeader()->setVisible(false);
    controls_.results->setSelectionBehavior(QAbstractItemView::SelectRows);
    controls_.results->setSelectionMode(QAbstractItemView::SingleSelection);
    controls_.results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    controls_.exact = keyword_list(this, "列表框2", 440);
    controls_.similar = keyword_list(this, "列表框1", 615);
    controls_.regions = keyword_list(this, "列表框3", 790);
    controls_.volumes = keyword_list(this, "列表框4", 880);

    // Takes the callbacks from hooks_, since the parameter has already been moved from.
    const search::SearchContext context{controls_, service_host, hooks_.show_message, hooks_.search_completed};
    search_ = std::make_unique<search::KeywordSearch>(context);
    collection_ = std::make_unique<collect::CollectionActions>(context, hooks_.choose_export_file,
                                                               hooks_.choose_keyword_file, hooks_.confirm, this);
    connect(search_button, &QPushButton::clicked, this, [this] { search_->run_search(); });
    connect(clear_button, &QPushButton::clicked, this, [this] {
        controls_.keyword->clear();
        controls_.results->setRowCount(0);
        for (QListWidget* list : {controls_.similar, controls_.exact, controls_.regions, controls_.volumes})
            list->clear();
    });
    // Only the two keyword lists start a search. The queued connection delays it until the list
    // has finished handling its selection change, because the search may refill that very list.
    for (QListWidget* list : {controls_.similar, controls_.exact})
        connect(
            list, &QListWidget::itemSelectionChanged, this, [this, list] { search_->search_from_list(list); },
            Qt::QueuedConnection);
}

// The search and collection objects go first and the child controls later, with the QWidget base,
// so their control pointers stay valid to the end.
SearchWindow::~SearchWindow() = default;

void SearchWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    // The batch is stopped first, so the closing callback finds none still going ahead.
    collection_->stop_batch();
    if (hooks_.closing)
        hooks_.closing();
}
