#pragma once

#include "collect/keyword_record.h"
#include "search/search_context.h"

namespace collect {

// What the window shows right after a search for `keyword` that began when the results view had `rows_before`
// rows: the row it appended, if any, and the four lists.
KeywordRecord record_from_window(const search::SearchControls& controls, const QString& keyword, int rows_before);

} // namespace collect
