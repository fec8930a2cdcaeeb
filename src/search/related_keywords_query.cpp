#include "replies/keyword_service_paths.h"
#include "search/list_filling.h"
#include "search/queries.h"

namespace search {

void query_related_keywords(KeywordPoster& poster, Findings& found) {
    const web::FormReply similar_reply = poster.post({"类似关键字", similar_keywords_path, "word="});
    const web::FormReply exact_reply = poster.post({"精确关键字", exact_keywords_path, "area_id=&word="});
    found.similar = run_entries(RunKind::ideographs, similar_reply);
    found.exact = run_entries(RunKind::ideographs, exact_reply);
    // The exact reply's first run of ideographs is its own heading, not a keyword.
    drop_entry(found.exact, 0);
}

} // namespace search
