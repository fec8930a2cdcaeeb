#include "history/history_dialog.h"

#include "collect/csv_file.h"
#include "collect/export_file.h"
#include "history/history_store.h"
#include "history/history_table.h"
#include "history/keywords_model.h"
#include "history/records_model.h"
#include "history/trend_chart.h"
#include "history/trend_points.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace history {

HistoryDialog::HistoryDialog(Store& store, Actions actions, const QString& keyword, QWidget* parent)
    : QDialog(parent), store_(store), actions_(std::move(actions)), shown_keyword_(keyword) {
    setObjectName(QStringLiteral("历史与趋势"));
    setWindowTitle(QStringLiteral("历史与趋势"));
    resize(1000, 660);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("筛选关键字"));
    filter_->setPlaceholderText(QStringLiteral("筛选关键字"));
    filter_->setClearButtonEnabled(true);
    keywords_model_ = new KeywordsModel(this);
    keywords_ = new QTableView(this);
    keywords_->setObjectName(QStringLiteral("关键字列表"));
    keywords_->setModel(keywords_model_);
    keywords_->verticalHeader()->setVisible(false);
    keywords_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    keywords_->setSelectionBehavior(QAbstractItemView::SelectRows);
    keywords_->setSelectionMode(QAbstractItemView::SingleSelection);
    keywords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    keywords_->horizontalHeader()->setSectionResizeMode(KeywordsModel::keyword_column, QHeaderView::Stretch);
    keywords_->setColumnWidth(KeywordsModel::count_column, 56);
    keywords_->setColumnWidth(KeywordsModel::last_search_column, 120);

    chart_ = new TrendChart(this);
    chart_->setObjectName(QStringLiteral("趋势图"));
    chart_->setMinimumHeight(280);
    records_model_ = new RecordsModel(store_, this);
    records_view_ = new QTableView(this);
    records_view_->setObjectName(QStringLiteral("记录表"));
    records_view_->setModel(records_model_);
    records_view_->verticalHeader()->setVisible(false);
    records_view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    records_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    records_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    records_view_->horizontalHeader()->setDefaultSectionSize(110);
    records_view_->horizontalHeader()->setStretchLastSection(true);
    records_view_->setColumnWidth(0, 140);

    export_keyword_ = new QPushButton(QStringLiteral("导出此关键字的记录…"), this);
    auto* export_all = new QPushButton(QStringLiteral("导出全部历史…"), this);
    delete_keyword_ = new QPushButton(QStringLiteral("删除此关键字的记录"), this);
    auto* clear_all = new QPushButton(QStringLiteral("清空全部历史"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    for (QPushButton* button : {export_keyword_, export_all, delete_keyword_, clear_all, close})
        button->setAutoDefault(false);

    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->addWidget(filter_);
    left_layout->addWidget(keywords_);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(chart_);
    right->addWidget(records_view_);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(left);
    panes->addWidget(right);
    panes->setStretchFactor(1, 1);
    panes->setSizes({300, 700});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {export_keyword_, export_all, delete_keyword_, clear_all})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panes, 1);
    layout->addLayout(buttons);

    connect(filter_, &QLineEdit::textChanged, this, &HistoryDialog::apply_filter);
    connect(keywords_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryDialog::show_selected);
    connect(export_keyword_, &QPushButton::clicked, this,
            [this] { export_records(store_.records(shown_keyword_), shown_keyword_); });
    connect(export_all, &QPushButton::clicked, this,
            [this] { export_records(store_.records(), QStringLiteral("全部历史")); });
    connect(delete_keyword_, &QPushButton::clicked, this, &HistoryDialog::delete_keyword);
    connect(clear_all, &QPushButton::clicked, this, &HistoryDialog::clear_history);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    fill_keywords();
    show_selected();
}

void HistoryDialog::fill_keywords() {
    keywords_model_->set_keywords(store_.keywords());
    select_quietly(shown_keyword_);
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
    keywords_model_->set_filter(filter_->text().trimmed());
    if (!select_quietly(shown_keyword_))
        show_selected();
}

void HistoryDialog::select_keyword(const QString& keyword) {
    filter_->clear();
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
    chart_->show_trend(shown_keyword_.isEmpty() ? QStringLiteral("请在左侧选择关键字")
                                                : QStringLiteral("「") + shown_keyword_ + QStringLiteral("」的趋势"),
                       shown_keyword_.isEmpty() ? std::vector<TrendPoint>{}
                                                : trend_days(store_.last_of_each_day(shown_keyword_)));
    export_keyword_->setEnabled(!shown_keyword_.isEmpty());
    delete_keyword_->setEnabled(!shown_keyword_.isEmpty());
}

void HistoryDialog::export_records(const std::vector<SearchRecord>& records, const QString& name) {
    const QString path = actions_.choose_export_file(collect::proposed_export_path(name, QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    if (const std::optional<QString> failure =
            collect::save_export(path, collect::csv_file_bytes(history_table(records))))
        actions_.show_message(*failure);
}

void HistoryDialog::delete_keyword() {
    const QString keyword = shown_keyword_;
    const QString question = QStringLiteral("删除「") + keyword + QStringLiteral("」的全部 ") +
                             QString::number(records_model_->rowCount()) + QStringLiteral(" 条记录？删除后无法恢复。");
    if (keyword.isEmpty() || !actions_.confirm(question))
        return;
    if (const std::optional<QString> failure = store_.remove_keyword(keyword))
        return actions_.store_failed(*failure);
    reload();
}

void HistoryDialog::clear_history() {
    if (!actions_.confirm(QStringLiteral("清空全部历史记录？删除后无法恢复。")))
        return;
    if (const std::optional<QString> failure = store_.clear())
        return actions_.store_failed(*failure);
    reload();
}

} // namespace history
