#pragma once

#include "search/search_outcome.h"
#include "web/form_reply.h"

#include <QString>

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace search {

// One request of a search: its name for failures, the service path and the form fields the keyword follows.
struct KeywordRequest {
    const char* name;
    std::string_view path;
    std::string_view form_fields;
};

// Posts the forms of one search to the keyword service, each ending in the search's keyword, and keeps the first
// request that failed: it could not be completed, or the service answered with an HTTP error status.
class KeywordPoster {
public:
    enum class OnFailure {
        read_reply, // the reply is read as it came, the empty reply of a failed transfer too: the window's way
        give_up,    // nothing more is posted: the search ends with the failure
    };

    KeywordPoster(const std::string& service_host, const QString& keyword, OnFailure on_failure, std::stop_token stop);

    // The reply to `request`; the empty reply once the search has given up.
    web::FormReply post(const KeywordRequest& request);

    bool given_up() const { return on_failure_ == OnFailure::give_up && failure_.has_value(); }
    const std::optional<SearchFailure>& failure() const { return failure_; }

private:
    void note_failure(const KeywordRequest& request, const web::FormReply& reply);

    std::string url_start_;
    std::string escaped_keyword_;
    OnFailure on_failure_;
    std::stop_token stop_;
    std::optional<SearchFailure> failure_;
};

} // namespace search
