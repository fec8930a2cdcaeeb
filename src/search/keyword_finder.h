#pragma once

#include "search/search_outcome.h"

#include <QString>

#include <stop_token>
#include <string>

namespace search {

// What a presentation hears as a search goes: each call comes after the query it names, in the order the search
// runs them, so that the window can fill its controls and show its messages between the requests.
class SearchSteps {
public:
    virtual ~SearchSteps() = default;

    // The counts and the verdict, when the service gave them (found.has_row()).
    virtual void statistics_read(const Findings& found) = 0;
    // The similar and exact keywords; only for a keyword that holds an opportunity.
    virtual void related_read(const Findings& found) = 0;
    virtual void regions_read(const Findings& found) = 0;
    virtual void volumes_read(const Findings& found) = 0;
};

// The keyword service's answer for a keyword: its queries in their order, on the calling thread, each request
// blocking it until its reply is in. Qt Core only: the window, the runners and the command line all use it.
class KeywordFinder {
public:
    explicit KeywordFinder(std::string service_host);

    // The window's search: a request that fails is read as the empty reply it leaves, and `steps` hears of each
    // query as its replies come in. The findings are what the window shows, a failure's empty replies included;
    // the failure, the first request that failed.
    SearchOutcome find_for_window(const QString& keyword, SearchSteps& steps) const;
    // Ends at the first request that fails, and at once, mid-transfer, on a stop through `stop`.
    SearchOutcome find(const QString& keyword, const std::stop_token& stop = {}) const;

private:
    std::string service_host_;
};

} // namespace search
