#include "search/keyword_service.h"
#include "search/list_filling.h"
#include "search/queries.h"

#include <QListWidget>

namespace search {

namespace {

constexpr std::string_view demand_form_fields = "area%5Fid=&num=30&word=";

} // namespace

// The regions and the volumes come from the same form posted twice, one post per list, rather than from one
// reply read twice: the service sees the two requests the window has always sent.
void query_demand_regions(const SearchContext& context, Findings& found) {
    const web::FormReply reply = post_keyword_form_unconverted(context, demand_regions_path, demand_form_fields);
    found.regions = run_entries(RunKind::ideographs, reply);
    drop_entry(found.regions, 0);
    context.controls.regions->addItems(found.regions);
}

void query_demand_volumes(const SearchContext& context, Findings& found) {
    const web::FormReply reply = post_keyword_form_unconverted(context, demand_regions_path, demand_form_fields);
    found.volumes = run_entries(RunKind::digits, reply);
    // The first and third runs of digits in the reply are not volumes.
    drop_entry(found.volumes, 0);
    drop_entry(found.volumes, 1);
    context.controls.volumes->addItems(found.volumes);
}

} // namespace search
