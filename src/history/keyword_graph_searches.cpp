/*
 * Gathers the searches that a keyword's graph is drawn from. The keyword's records are read newest
 * first, a page at a time, until one lists keywords; that record becomes the centre, and the
 * newest record of each keyword it lists is then read one by one. The first failed read ends the
 * whole gathering with its failure.
 */
#include "history/keyword_graph_searches.h"

#include <algorithm>

namespace history {

namespace {

// Most searches of a keyword list the same keywords: the newest few are read first, and more only while none did.
constexpr int records_read_at_once = 50;

bool lists_keywords(const SearchRecord& record) {
    return !record.found.similar.isEmpty() || !record.found.exact.isEmpty();
}

} // namespace

ReadResult<GraphSearches> graph_searches(Store& store, const QString& keyword, const QString& member) {
    GraphSearches found;
    for (int offset = 0;; offset += records_read_at_once) {
        ReadResult<std::vector<SearchRecord>> records =
            store.newest_records(keyword, offset, records_read_at_once, member);
        if (!records.ok())
            return records.failure();
        const std::vector<SearchRecord>& rows = records.rows();
        // The newest record stands in as the centre until one that lists keywords replaces it;
        // later pages must not overwrite it with an older one.
        if (offset == 0 && !rows.empty())
            found.centre = rows.front();
        if (const auto listing = std::find_if(rows.begin(), rows.end(), lists_keywords); listing != rows.end()) {
            found.centre = *listing;
            break;
        }
        if (int(rows.size()) < records_read_at_once)
            break;
    }
    if (!found.centre)
        return found;
    for (const QStringList* list : {&found.centre->found.similar, &found.centre->found.exact})
        for (const QString& listed : *list) {
            ReadResult<std::vector<SearchRecord>> newest = store.newest_records(listed, 0, 1, member);
            if (!newest.ok())
                return newest.failure();
            // A listed keyword without records is skipped, so `listed` can be shorter than the
            // centre's lists.
            if (!newest.rows().empty())
                found.listed.push_back(newest.rows().front().found);
        }
    return found;
}

keyword_graph::KeywordGraph graph_of(const GraphSearches& searches) {
    return keyword_graph::search_graph(searches.centre->found, searches.listed);
}

} // namespace history
