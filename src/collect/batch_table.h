#pragma once

#include "values/findings.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace collect {

// A batch's records as a table, one row per keyword after a header row: the results view's four columns,
// then the similar and the exact keywords joined with "、", then the regions with their volumes
// ("广东:1200；浙江:900").
// The regions paired with their volumes by position: "广东:1200；浙江:900".
QString regions_with_volumes(const search::Findings& record);

QList<QStringList> batch_table(const std::vector<search::Findings>& records);

} // namespace collect
