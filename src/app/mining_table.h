#pragma once

#include "collect/mining_run.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace app {

// A mining run's keywords as a table in the order searched, after a header row: the keyword, its level and the
// keyword whose search listed it, the results view's three other columns, then the batch's list columns.
QList<QStringList> mining_table(const std::vector<collect::MinedKeyword>& mined);

} // namespace app
