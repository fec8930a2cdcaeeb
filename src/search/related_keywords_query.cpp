#include "search/keyword_service.h"
#include "search/list_filling.h"
#include "search/queries.h"

namespace search {

void query_related_keywords(const SearchContext& context) {
    const web::FormReply similar_reply = post_keyword_form_unconverted(context, similar_keywords_path, "word=");
    const web::FormReply exact_reply = post_keyword_form_unconverted(context, exact_keywords_path, "area_id=&word=");
    append_runs(context.controls.similar, RunKind::ideographs, similar_reply);
    append_runs(context.controls.exact, RunKind::ideographs, exact_reply);
    // The exact reply's first run of ideographs is its own heading, not a keyword.
    delete_entry(context.controls.exact, 0);
}

} // namespace search
