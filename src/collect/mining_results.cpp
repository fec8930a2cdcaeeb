/*
 * Holds the mined keywords in an item model, in the order added, and shows them through a proxy
 * that sorts and filters. The first cell of each row carries the keyword's position in the run, by
 * which a row is traced back however the view is ordered. A row shows when it passes both the
 * opportunity switch and the function last given to `mark_rows`.
 */
#include "collect/mining_results.h"

#include "collect/mining_table.h"

namespace collect {

namespace {

constexpr int sort_role = Qt::UserRole;
constexpr int position_role = Qt::UserRole + 1;
// These follow the order of `mining_columns`; the group column is appended after those, so a
// column added there moves it.
constexpr int level_column = 1;
constexpr int verdict_column = 5;
constexpr int group_column = 6;

// What a column sorts by: the level and the counts as numbers, a keyword without counts below every count.
QVariant sort_key(const MinedKeyword& mined, int column, const QString& text) {
    const bool counted = mined.found.has_row();
    switch (column) {
    case level_column:
        return mined.level;
    case 3:
        // A number, because as text 1000 would sort before 90.
        return counted ? qint64(mined.found.total_count) : qint64(-1);
    case 4:
        return counted ? qint64(mined.found.biz_count) : qint64(-1);
    default:
        return text;
    }
}

} // namespace

void RowFilter::set_accept(Accept accept) {
    accept_ = std::move(accept);
    invalidateFilter();
}

bool RowFilter::filterAcceptsRow(int source_row, const QModelIndex& /*source_parent*/) const {
    // Until a function is set, every row passes.
    return !accept_ || accept_(source_row);
}

MiningResults::MiningResults() {
    rows_.setHorizontalHeaderLabels(mining_columns() << QStringLiteral("分组"));
    view_.setSourceModel(&rows_);
    view_.setSortRole(sort_role);
    view_.setDynamicSortFilter(true);
    view_.set_accept([this](int row) {
        const int position = rows_.item(row, 0)->data(position_role).toInt();
        return (!only_opportunities_ || rows_.item(row, verdict_column)->text() == search::verdict_text(true)) &&
               (!shown_ || shown_(position));
    });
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
    // An empty cell, so that `mark_rows` finds an item to write to.
    auto* group = new QStandardItem;
    group->setEditable(false);
    items.append(group);
    // Set before the row is appended, since the filter asks for the position as soon as the row
    // arrives.
    items.front()->setData(position, position_role);
    rows_.appendRow(items);
}

void MiningResults::clear() {
    // Removes the rows only; the model's own `clear` would take the header labels too.
    rows_.removeRows(0, rows_.rowCount());
}

void MiningResults::show_only_opportunities(bool only) {
    only_opportunities_ = only;
    view_.refilter();
}

// The group column changes for every row at once: one new layout instead of a signal per cell.
void MiningResults::mark_rows(const Marks& shown, const Group& group) {
    shown_ = shown;
    {
        const QSignalBlocker quiet(rows_);
        for (int row = 0; row < rows_.rowCount(); ++row) {
            const QString text = group(rows_.item(row, 0)->data(position_role).toInt());
            rows_.item(row, group_column)->setText(text);
            rows_.item(row, group_column)->setData(text, sort_role);
        }
    }
    // Must follow the writes above, which the proxy did not hear of while signals were blocked.
    view_.refilter();
}

std::vector<int> MiningResults::shown_positions() const {
    std::vector<int> positions;
    positions.reserve(static_cast<std::size_t>(view_.rowCount()));
    for (int row = 0; row < view_.rowCount(); ++row)
        positions.push_back(position(row));
    return positions;
}

int MiningResults::position(int row) const {
    // Reads through the proxy, so `row` counts in the sorted and filtered view.
    return view_.index(row, 0).data(position_role).toInt();
}

} // namespace collect
