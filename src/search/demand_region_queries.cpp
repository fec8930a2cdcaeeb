#include "search/keyword_service.h"
#include "search/list_filling.h"
#include "search/queries.h"

namespace search {

namespace {

constexpr std::string_view demand_form_fields = "area%5Fid=&num=30&word=";

} // namespace

// The regions and the volumes come from the same form posted twice, one post per list, rather than from one
// reply read twice: the service sees the two requests the window has always sent.
void query_demand_regions(const SearchContext& context) {
    const web::FormReply reply = post_keyword_form_unconverted(context, demand_regions_path, demand_form_fields);
    append_runs(context.controls.regions, RunKind::ideographs, reply);
    delete_entry(context.controls.regions, 0);
}

void query_demand_volumes(const SearchContext& context) {
    const web::FormReply reply = post_keyword_form_unconverted(context, demand_regions_path, demand_form_fields);
    append_runs(context.controls.volumes, RunKind::digits, reply);
    // The first and third runs of digits in the reply are not volumes.
    delete_entry(context.controls.volumes, 0);
    delete_entry(context.controls.volumes, 1);
}

} // namespace search
