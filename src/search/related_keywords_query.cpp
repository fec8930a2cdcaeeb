#include "search/keyword_service.h"
#include "search/list_filling.h"
#include "search/queries.h"

#include <QListWidget>

namespace search {

void query_related_keywords(const SearchContext& context, Findings& found) {
    const web::FormReply similar_reply = post_keyword_form_unconverted(context, similar_keywords_path, "word=");
    const web::FormReply exact_reply = post_keyword_form_unconverted(context, exact_keywords_path, "area_id=&word=");
    found.similar = run_entries(RunKind::ideographs, similar_reply);
    found.exact = run_entries(RunKind::ideographs, exact_reply);
    // The exact reply's first run of ideographs is its own heading, not a keyword.
    drop_entry(found.exact, 0);
    // One insertion per list: its model and view then update once, not once per entry.
    context.controls.similar->addItems(found.similar);
    context.controls.exact->addItems(found.exact);
}

} // namespace search
