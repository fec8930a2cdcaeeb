#pragma once

#include "search/search_context.h"

// The queries of one search, in the order the search runs them. Each reads the keyword from the keyword box
// when it builds its request, writes its results into the controls and notes them in `found`.
namespace search {

void query_keyword_statistics(const SearchContext& context, Findings& found);
void query_related_keywords(const SearchContext& context, Findings& found);
void query_demand_regions(const SearchContext& context, Findings& found);
void query_demand_volumes(const SearchContext& context, Findings& found);

} // namespace search
