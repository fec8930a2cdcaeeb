#pragma once

#include "collect/mining_run.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <vector>

namespace collect {

// The mining dialog's table: a row per keyword mined, sorted by any column (the level and the counts as numbers)
// and filtered to 只看蕴含商机 in the view, each row knowing which keyword of the run it shows.
class MiningResults {
public:
    MiningResults();

    QAbstractItemModel* model() { return &view_; }
    // `position`: the keyword's place in the run's list of keywords mined.
    void add(const MinedKeyword& mined, int position);
    void clear();
    void show_only_opportunities(bool only);
    // The positions of the rows the view shows, in its order.
    std::vector<int> shown_positions() const;
    // Of the view row `row`.
    int position(int row) const;

private:
    QStandardItemModel rows_;
    QSortFilterProxyModel view_;
};

} // namespace collect
