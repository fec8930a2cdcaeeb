#pragma once

#include "search/keyword_poster.h"
#include "values/findings.h"

// The queries of one search, in the order the search runs them. Each posts its forms and notes what the replies
// hold in `found`.
namespace search {

void query_keyword_statistics(KeywordPoster& poster, Findings& found);
// Only for a keyword that holds an opportunity.
void query_related_keywords(KeywordPoster& poster, Findings& found);
void query_demand_regions(KeywordPoster& poster, Findings& found);
void query_demand_volumes(KeywordPoster& poster, Findings& found);

} // namespace search
