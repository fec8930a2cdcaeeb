#pragma once

#include "values/mining_run.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <functional>
#include <vector>

namespace collect {

// Shows the rows a function accepts.
class RowFilter : public QSortFilterProxyModel {
public:
    using Accept = std::function<bool(int source_row)>;
    void set_accept(Accept accept);
    // Asks again of every row, and sorts again.
    void refilter() { invalidate(); }

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    Accept accept_;
};

// The mining dialog's table: a row per keyword mined and its group (分组), sorted by any column (the level and the
// counts as numbers) and filtered to 只看蕴含商机 and to what the roots choose, each row knowing which keyword of
// the run it shows.
class MiningResults {
public:
    using Marks = std::function<bool(int position)>;
    using Group = std::function<QString(int position)>;

    MiningResults();

    QAbstractItemModel* model() { return &view_; }
    // `position`: the keyword's place in the run's list of keywords mined.
    void add(const MinedKeyword& mined, int position);
    void clear();
    void show_only_opportunities(bool only);
    // Shows the rows `shown` accepts, with the group `group` gives.
    void mark_rows(const Marks& shown, const Group& group);
    // The positions of the rows the view shows, in its order.
    std::vector<int> shown_positions() const;
    // Of the view row `row`.
    int position(int row) const;

private:
    QStandardItemModel rows_;
    RowFilter view_;
    bool only_opportunities_ = false;
    Marks shown_;
};

} // namespace collect
