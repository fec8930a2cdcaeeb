#pragma once

#include "search/keyword_finder.h"
#include "window_search/search_context.h"

#include <optional>

namespace search {

// What the search button and the two keyword lists call: the window's presentation of a search. The search runs
// every query in turn on the calling (window) thread, each request blocking it until the reply is in, and the
// controls fill and the messages show between the requests.
class KeywordSearch {
public:
    explicit KeywordSearch(SearchContext context);

    // What the search found; nothing when the keyword box is empty and no search ran.
    std::optional<Findings> run_search();
    // Searches the entry just selected in `list` (the similar or the exact keyword list).
    void search_from_list(QListWidget* list);

private:
    SearchContext context_;
    KeywordFinder finder_;
};

} // namespace search
