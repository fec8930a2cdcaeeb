#include "history/history_dialog.h"

#include "collect/roots_panel.h"
#include "history/history_store.h"
#include "history/history_table.h"
#include "history/keywords_model.h"
#include "history/records_model.h"
#include "history/trend_chart.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace history {

namespace {

QTableView* table_view(QWidget* parent, const QString& name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setModel(model);
    view->verticalHeader()->setVisible(false);
    // Rows of one height: the view then never asks every row of a long list for its size.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QPushButton* button(QWidget* parent, const QString& text) {
    auto* made = new QPushButton(text, parent);
    made->setAutoDefault(false);
    return made;
}

} // namespace

HistoryDialog::HistoryDialog(std::shared_ptr<Store> store, Actions actions, const QString& keyword, QWidget* parent)
    : QDialog(parent), store_(std::move(store)), actions_(std::move(actions)), shown_keyword_(keyword) {
    setObjectName(QStringLiteral("历史与趋势"));
    setWindowTitle(QStringLiteral("历史与趋势"));
    resize(1000, 660);
    make_controls();
    lay_out();
    connect_controls();
    fill_keywords();
    show_selected();
}

void HistoryDialog::make_controls() {
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("筛选关键字"));
    filter_->setAccessibleName(QStringLiteral("筛选关键字"));
    filter_->setPlaceholderText(QStringLiteral("筛选关键字"));
    filter_->setClearButtonEnabled(true);
    watched_only_ = new QCheckBox(QStringLiteral("只看关注"), this);
    watched_only_->setObjectName(QStringLiteral("只看关注"));
    keywords_model_ = new KeywordsModel(this);
    keywords_ = table_view(this, QStringLiteral("关键字列表"), keywords_model_);
    keywords_->setSelectionMode(QAbstractItemView::SingleSelection);
    keywords_->horizontalHeader()->setSectionResizeMode(KeywordsModel::keyword_column, QHeaderView::Stretch);
    keywords_->setColumnWidth(KeywordsModel::count_column, 56);
    keywords_->setColumnWidth(KeywordsModel::last_search_column, 120);
    if (actions_.word_book)
        roots_ = new collect::RootsPanel(*actions_.word_book, this);

    chart_ = new TrendChart(this);
    chart_->setObjectName(QStringLiteral("趋势图"));
    chart_->setAccessibleName(QStringLiteral("趋势图"));
    chart_->setMinimumHeight(280);
    // A page the view reaches while it paints may fail to read: the failure is handled after the paint.
    records_model_ = new RecordsModel(
        store_,
        [this](const Failure& failure) {
            QMetaObject::invokeMethod(
                this, [this, failure] { fail(failure); }, Qt::QueuedConnection);
        },
        this);
    records_view_ = table_view(this, QStringLiteral("记录表"), records_model_);
    records_view_->horizontalHeader()->setDefaultSectionSize(110);
    records_view_->horizontalHeader()->setStretchLastSection(true);
    records_view_->setColumnWidth(0, 140);

    export_keyword_ = button(this, QStringLiteral("导出此关键字的记录…"));
    export_all_ = button(this, QStringLiteral("导出全部历史…"));
    watch_ = button(this, QStringLiteral("关注"));
    watch_->setObjectName(QStringLiteral("关注"));
    delete_keyword_ = button(this, QStringLiteral("删除此关键字的记录"));
    clear_all_ = button(this, QStringLiteral("清空全部历史"));
    close_ = button(this, QStringLiteral("关闭"));
}

void HistoryDialog::lay_out() {
    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    auto* filter_row = new QHBoxLayout;
    filter_row->addWidget(filter_, 1);
    filter_row->addWidget(watched_only_);
    left_layout->addLayout(filter_row);
    left_layout->addWidget(keywords_);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(chart_);
    right->addWidget(records_view_);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(left);
    if (roots_) {
        auto* tabs = new QTabWidget(this);
        tabs->setAccessibleName(QStringLiteral("趋势与词根"));
        tabs->addTab(right, QStringLiteral("趋势与记录"));
        tabs->addTab(roots_, QStringLiteral("词根与分组"));
        panes->addWidget(tabs);
    } else {
        panes->addWidget(right);
    }
    panes->setStretchFactor(1, 1);
    panes->setSizes({300, 700});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : {watch_, export_keyword_, export_all_, delete_keyword_, clear_all_})
        buttons->addWidget(action);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addLayout(buttons);
}

void HistoryDialog::connect_controls() {
    connect(filter_, &QLineEdit::textChanged, this, &HistoryDialog::apply_filter);
    connect(watched_only_, &QCheckBox::toggled, this, &HistoryDialog::apply_filter);
    if (roots_)
        connect(roots_, &collect::RootsPanel::marks_changed, this, &HistoryDialog::apply_roots);
    connect(watch_, &QPushButton::clicked, this, &HistoryDialog::toggle_watch);
    connect(keywords_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryDialog::show_selected);
    connect(export_keyword_, &QPushButton::clicked, this, [this] { export_records(shown_keyword_, shown_keyword_); });
    connect(export_all_, &QPushButton::clicked, this, [this] { export_records({}, QStringLiteral("全部历史")); });
    connect(delete_keyword_, &QPushButton::clicked, this, &HistoryDialog::delete_keyword);
    connect(clear_all_, &QPushButton::clicked, this, &HistoryDialog::clear_history);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

template <typename Rows> std::optional<Rows> HistoryDialog::rows_of(Outcome<Rows> outcome) {
    if (failed_)
        return std::nullopt;
    if (outcome.ok())
        return std::move(outcome).rows();
    fail(outcome.failure());
    return std::nullopt;
}

void HistoryDialog::fail(const Failure& failure) {
    if (failed_)
        return;
    failed_ = true;
    actions_.store_failed(failure);
}

void HistoryDialog::fill_keywords() {
    std::optional<std::vector<KeywordSummary>> keywords = rows_of(store_->keywords());
    keywords_model_->set_keywords(keywords ? std::move(*keywords) : std::vector<KeywordSummary>{});
    select_quietly(shown_keyword_);
    if (!roots_)
        return;
    std::vector<words::KeywordFigures> figures;
    figures.reserve(keywords_model_->keywords().size());
    for (const KeywordSummary& summary : keywords_model_->keywords())
        figures.push_back({summary.keyword.toStdString(), summary.total_count, summary.biz_count, summary.opportunity});
    roots_->set_keywords(std::move(figures));
}

bool HistoryDialog::select_quietly(const QString& keyword) {
    const QSignalBlocker quiet(keywords_->selectionModel());
    const QModelIndex found = keywords_model_->index(keywords_model_->row_of(keyword), KeywordsModel::keyword_column);
    if (!found.isValid())
        return false;
    keywords_->selectRow(found.row());
    keywords_->scrollTo(found);
    return true;
}

void HistoryDialog::reload() {
    fill_keywords();
    show_selected();
}

// A model reset drops the selection without a word: the shown keyword is selected again when the filter keeps it.
void HistoryDialog::apply_filter() {
    keywords_model_->set_watched_only(watched_only_->isChecked());
    keywords_model_->set_filter(filter_->text().trimmed());
    if (!select_quietly(shown_keyword_))
        show_selected();
}

void HistoryDialog::apply_roots() {
    keywords_model_->set_marks([this](std::size_t keyword) { return roots_->shown(keyword); },
                               [this](std::size_t keyword) { return roots_->group(keyword); });
    if (!select_quietly(shown_keyword_))
        show_selected();
}

void HistoryDialog::select_keyword(const QString& keyword) {
    filter_->clear();
    watched_only_->setChecked(false);
    if (select_quietly(keyword))
        show_selected();
}

QString HistoryDialog::selected_keyword() const {
    const QModelIndexList selected = keywords_->selectionModel()->selectedRows(KeywordsModel::keyword_column);
    return selected.isEmpty() ? QString() : selected.front().data().toString();
}

void HistoryDialog::show_selected() {
    shown_keyword_ = selected_keyword();
    records_model_->show_keyword(shown_keyword_);
    show_trend();
    export_keyword_->setEnabled(!shown_keyword_.isEmpty());
    delete_keyword_->setEnabled(!shown_keyword_.isEmpty());
    show_watch_state();
}

void HistoryDialog::show_watch_state() {
    watch_->setEnabled(!shown_keyword_.isEmpty());
    watch_->setText(keywords_model_->is_watched(shown_keyword_) ? QStringLiteral("取消关注") : QStringLiteral("关注"));
}

// Unwatched under 只看关注, the keyword leaves the list and nothing stays selected.
void HistoryDialog::toggle_watch() {
    if (shown_keyword_.isEmpty())
        return;
    const Written changed = keywords_model_->is_watched(shown_keyword_)
                                ? store_->unwatch(shown_keyword_)
                                : store_->watch(shown_keyword_, QDateTime::currentDateTimeUtc());
    if (!changed)
        return fail(changed.failure());
    reload();
}

void HistoryDialog::show_trend() {
    std::optional<std::vector<TrendPoint>> days;
    if (!shown_keyword_.isEmpty())
        days = rows_of(store_->trend(shown_keyword_));
    chart_->show_trend(shown_keyword_.isEmpty() ? QStringLiteral("请在左侧选择关键字")
                                                : QStringLiteral("「") + shown_keyword_ + QStringLiteral("」的趋势"),
                       days ? std::move(*days) : std::vector<TrendPoint>{});
}

void HistoryDialog::export_records(const QString& keyword, const QString& name) {
    if (const std::optional<std::vector<SearchRecord>> records = rows_of(store_->records(keyword)))
        collect::export_table(history_table(*records), name, collect::ExportFormat::csv, actions_.choose_export_file,
                              actions_.show_message);
}

void HistoryDialog::delete_keyword() {
    const QString keyword = shown_keyword_;
    const QString question = QStringLiteral("删除「") + keyword + QStringLiteral("」的全部 ") +
                             QString::number(records_model_->rowCount()) + QStringLiteral(" 条记录？删除后无法恢复。");
    if (keyword.isEmpty() || !actions_.confirm(question))
        return;
    if (const Written removed = store_->remove_keyword(keyword); !removed)
        return fail(removed.failure());
    reload();
}

void HistoryDialog::clear_history() {
    if (!actions_.confirm(QStringLiteral("清空全部历史记录？删除后无法恢复。")))
        return;
    if (const Written cleared = store_->clear(); !cleared)
        return fail(cleared.failure());
    reload();
}

} // namespace history
