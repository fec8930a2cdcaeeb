#pragma once

#include "store/history_store.h"
#include "trends/comparison.h"

#include <vector>

namespace history {

// The days of every keyword of `series` as the history keeps them (each keyword's last search of a day), of
// `member`'s records alone when given (on a team's server); a keyword without records is left out.
ReadResult<trends::KeywordDays> comparison_days(Store& store, const std::vector<trends::SeriesSpec>& series,
                                                const QString& member = {});

} // namespace history
