#pragma once

#include "trends/comparison.h"

#include <QList>
#include <QStringList>

namespace trends {

// The table behind the chart, for CSV and workbook files: a header row (日期, then each series' name), then a row
// per day of the range, oldest first, with each series' value as value_text() writes it (a share without its
// "%") and an empty cell on a gap.
QList<QStringList> comparison_rows(const Comparison& comparison);

} // namespace trends
