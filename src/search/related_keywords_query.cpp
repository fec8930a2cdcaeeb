#include "search/keyword_service.h"
#include "search/list_filling.h"
#include "search/queries.h"

namespace search {

void query_related_keywords(const SearchContext& context) {
    const std::string similar_reply = post_keyword_form(context, similar_keywords_path, "word=");
    const std::string exact_reply = post_keyword_form(context, exact_keywords_path, "area_id=&word=");
    append_matches(context.controls.similar, ideograph_runs, similar_reply);
    append_matches(context.controls.exact, ideograph_runs, exact_reply);
    // The exact reply's first run of ideographs is its own heading, not a keyword.
    delete_entry(context.controls.exact, 0);
}

} // namespace search
