#pragma once

#include "keyword_graph/graph_model.h"
#include "store/history_store.h"
#include "store/search_record.h"
#include "store/store_failure.h"

#include <optional>
#include <vector>

namespace history {

// What 需求图谱 of one keyword draws: its newest search that listed keywords (else its newest), and the newest
// search of each keyword it listed that the history holds.
struct GraphSearches {
    std::optional<SearchRecord> centre; // none when the keyword has no record
    std::vector<search::Findings> listed;
};

// Of `member`'s records when one is given.
ReadResult<GraphSearches> graph_searches(Store& store, const QString& keyword, const QString& member);

// The graph of `searches`, which holds a centre.
keyword_graph::KeywordGraph graph_of(const GraphSearches& searches);

} // namespace history
