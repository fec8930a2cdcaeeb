#include "collect/mining_results.h"

#include "collect/mining_table.h"

namespace collect {

namespace {

constexpr int sort_role = Qt::UserRole;
constexpr int position_role = Qt::UserRole + 1;
constexpr int level_column = 1;
constexpr int verdict_column = 5;

// What a column sorts by: the level and the counts as numbers, a keyword without counts below every count.
QVariant sort_key(const MinedKeyword& mined, int column, const QString& text) {
    const bool counted = mined.found.has_row();
    switch (column) {
    case level_column:
        return mined.level;
    case 3:
        return counted ? qint64(mined.found.total_count) : qint64(-1);
    case 4:
        return counted ? qint64(mined.found.biz_count) : qint64(-1);
    default:
        return text;
    }
}

} // namespace

MiningResults::MiningResults() {
    rows_.setHorizontalHeaderLabels(mining_columns());
    view_.setSourceModel(&rows_);
    view_.setSortRole(sort_role);
    view_.setFilterKeyColumn(verdict_column);
    view_.setDynamicSortFilter(true);
}

void MiningResults::add(const MinedKeyword& mined, int position) {
    const QStringList texts = mining_row(mined);
    QList<QStandardItem*> items;
    for (int column = 0; column < texts.size(); ++column) {
        auto* item = new QStandardItem(texts[column]);
        item->setEditable(false);
        item->setData(sort_key(mined, column, texts[column]), sort_role);
        items.append(item);
    }
    items.front()->setData(position, position_role);
    rows_.appendRow(items);
}

void MiningResults::clear() {
    rows_.removeRows(0, rows_.rowCount());
}

void MiningResults::show_only_opportunities(bool only) {
    view_.setFilterFixedString(only ? search::verdict_text(true) : QString());
}

std::vector<int> MiningResults::shown_positions() const {
    std::vector<int> positions;
    positions.reserve(static_cast<std::size_t>(view_.rowCount()));
    for (int row = 0; row < view_.rowCount(); ++row)
        positions.push_back(position(row));
    return positions;
}

int MiningResults::position(int row) const {
    return view_.index(row, 0).data(position_role).toInt();
}

} // namespace collect
