#pragma once

#include "values/mining_run.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace collect {

// The mining dialog's columns: 关键字, 层级, 来源关键字 and the results view's three counts and verdict.
QStringList mining_columns();

// The text of each of mining_columns() for a keyword mined.
QStringList mining_row(const MinedKeyword& mined);

// The keywords as exported: a header row, mining_columns() followed by the batch's list columns, then one row per
// keyword in the order given.
QList<QStringList> mining_table(const std::vector<const MinedKeyword*>& keywords);

} // namespace collect
