#pragma once

#include "store/search_record.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace history {

QStringList history_headers();

// One record as a row under history_headers(): when, the day its counts describe, then the columns of a batch's
// table.
QStringList history_row(const SearchRecord& record);

// The headers, then every record: the CSV export.
QList<QStringList> history_table(const std::vector<SearchRecord>& records);

} // namespace history
