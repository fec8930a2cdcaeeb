#include "history/records_model.h"

#include "history/history_store.h"
#include "history/history_table.h"

namespace history {

namespace {

constexpr int page_size = 20;

} // namespace

RecordsModel::RecordsModel(std::shared_ptr<Store> store, std::function<void(const Failure&)> failed, QObject* parent)
    : QAbstractTableModel(parent), store_(std::move(store)), failed_(std::move(failed)), headers_(history_headers()) {}

void RecordsModel::show_keyword(const QString& keyword) {
    beginResetModel();
    keyword_ = keyword;
    count_ = 0;
    if (!keyword.isEmpty()) {
        const Outcome<int> count = store_->record_count(keyword);
        if (count.ok())
            count_ = count.rows();
        else
            failed_(count.failure());
    }
    pages_.clear();
    endResetModel();
}

int RecordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int RecordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QStringList* texts = row_texts(index.row());
    return texts ? texts->value(index.column()) : QVariant();
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headers_.value(section);
}

const QStringList* RecordsModel::row_texts(int row) const {
    if (row < 0 || row >= count_)
        return nullptr;
    const int page = row / page_size;
    auto found = pages_.find(page);
    if (found == pages_.end())
        found = pages_.emplace(page, read_page(page)).first;
    const qsizetype at = row % page_size;
    return at < found->second.size() ? &found->second[at] : nullptr;
}

// Made once per record read: a view asks for each cell again at every repaint.
QList<QStringList> RecordsModel::read_page(int page) const {
    const Outcome<std::vector<SearchRecord>> records = store_->newest_records(keyword_, page * page_size, page_size);
    if (!records.ok()) {
        failed_(records.failure());
        return {};
    }
    QList<QStringList> rows;
    for (const SearchRecord& record : records.rows())
        rows.append(history_row(record));
    return rows;
}

} // namespace history
