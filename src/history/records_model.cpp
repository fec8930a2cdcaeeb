#include "history/records_model.h"

#include "history/history_store.h"
#include "history/history_table.h"

namespace history {

namespace {

constexpr int page_size = 20;

} // namespace

RecordsModel::RecordsModel(const Store& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store), headers_(history_headers()) {}

void RecordsModel::show_keyword(const QString& keyword) {
    beginResetModel();
    keyword_ = keyword;
    count_ = keyword.isEmpty() ? 0 : store_.record_count(keyword);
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
    const SearchRecord* shown = record(index.row());
    return shown ? history_row(*shown).value(index.column()) : QVariant();
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headers_.value(section);
}

const SearchRecord* RecordsModel::record(int row) const {
    if (row < 0 || row >= count_)
        return nullptr;
    const int page = row / page_size;
    auto found = pages_.find(page);
    if (found == pages_.end())
        found = pages_.emplace(page, store_.newest_records(keyword_, page * page_size, page_size)).first;
    const size_t at = size_t(row % page_size);
    return at < found->second.size() ? &found->second[at] : nullptr;
}

} // namespace history
