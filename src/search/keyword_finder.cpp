#include "search/keyword_finder.h"

#include "search/queries.h"

namespace search {

namespace {

// Hears nothing: what a caller without a presentation passes.
class NoSteps : public SearchSteps {
public:
    void statistics_read(const Findings&) override {}
    void related_read(const Findings&) override {}
    void regions_read(const Findings&) override {}
    void volumes_read(const Findings&) override {}
};

// The queries in their order; a poster that gave up posts nothing more, so the rest of them only note nothing.
Findings run_queries(KeywordPoster& poster, const QString& keyword, SearchSteps& steps) {
    Findings found;
    found.keyword = keyword;
    query_keyword_statistics(poster, found);
    steps.statistics_read(found);
    if (found.opportunity) {
        query_related_keywords(poster, found);
        steps.related_read(found);
    }
    query_demand_regions(poster, found);
    steps.regions_read(found);
    query_demand_volumes(poster, found);
    steps.volumes_read(found);
    return found;
}

} // namespace

KeywordFinder::KeywordFinder(std::string service_host) : service_host_(std::move(service_host)) {}

SearchOutcome KeywordFinder::find_for_window(const QString& keyword, SearchSteps& steps) const {
    KeywordPoster poster(service_host_, keyword, KeywordPoster::OnFailure::read_reply, {});
    Findings found = run_queries(poster, keyword, steps);
    return {std::move(found), poster.failure()};
}

SearchOutcome KeywordFinder::find(const QString& keyword, const std::stop_token& stop) const {
    KeywordPoster poster(service_host_, keyword, KeywordPoster::OnFailure::give_up, stop);
    NoSteps no_steps;
    SearchOutcome outcome{run_queries(poster, keyword, no_steps), poster.failure()};
    if (outcome.failure) {
        outcome.findings = Findings{};
        outcome.findings.keyword = keyword;
    }
    return outcome;
}

} // namespace search
