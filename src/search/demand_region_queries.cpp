#include "replies/keyword_service_paths.h"
#include "search/list_filling.h"
#include "search/queries.h"

namespace search {

namespace {

constexpr std::string_view demand_form_fields = "area%5Fid=&num=30&word=";

} // namespace

// The regions and the volumes come from the same form posted twice, one post per list, rather than from one
// reply read twice: the service sees the two requests the window has always sent.
void query_demand_regions(KeywordPoster& poster, Findings& found) {
    const web::FormReply reply = poster.post({"需求地区", demand_regions_path, demand_form_fields});
    found.regions = run_entries(RunKind::ideographs, reply);
    drop_entry(found.regions, 0);
}

void query_demand_volumes(KeywordPoster& poster, Findings& found) {
    const web::FormReply reply = poster.post({"需求量", demand_regions_path, demand_form_fields});
    found.volumes = run_entries(RunKind::digits, reply);
    // The first and third runs of digits in the reply are not volumes.
    drop_entry(found.volumes, 0);
    drop_entry(found.volumes, 1);
}

} // namespace search
