#pragma once

#include "report/report.h"
#include "store/history_store.h"
#include "store/store_failure.h"

#include <QList>
#include <QString>

#include <optional>

namespace history {

// How a report made from the history says it was collected: `collected_by` with `settings`, the member whose records
// it shows when one is chosen, and where the history is; made on the reader's thread, which has the store.
report::Provenance history_provenance(Store& store, const QString& collected_by, QList<report::Setting> settings,
                                      const QString& member);

// `keyword` as its newest record found it (of `member`, when given); when that search found no regions, those of
// its newest search that did, with that search's time. None when the history has no record of it.
ReadResult<std::optional<report::KeywordSection>> newest_keyword_section(Store& store, const QString& keyword,
                                                                         const QString& member);

} // namespace history
