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
    if (found == pages_.end()) {
        // Made once per record read: a view asks for each cell again at every repaint.
        QList<QStringList> rows;
        for (const SearchRecord& record : store_.newest_records(keyword_, page * page_size, page_size))
            rows.append(history_row(record));
        found = pages_.emplace(page, std::move(rows)).first;
    }
    const qsizetype at = row % page_size;
    return at < found->second.size() ? &found->second[at] : nullptr;
}

} // namespace history
