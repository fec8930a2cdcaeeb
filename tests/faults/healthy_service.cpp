/*
 * Builds responders that choose their answer from the request alone. A POST counts as a keyword
 * query and gets JSON made from its `word` field, while other methods get the software page or a
 * picture. The two fault builders wrap a given responder and choose by path between it and the
 * normal answers, so one part of a search can fail while the rest arrives.
 */
#include "healthy_service.h"

#include "form_field.h"
#include "keyword_statistics.h"
#include "province_ranking.h"
#include "publisher_pages.h"
#include "raw_replies.h"
#include "related_keywords.h"
#include "replies/keyword_service_paths.h"
#include "status_picture.h"

namespace {

constexpr const char* json_type = "application/json;charset=UTF-8";

std::string keyword_reply(const RawServer::Request& request) {
    const std::string keyword = standin::form_field(request.body, "word");
    if (request.path == search::statistics_path)
        return raw::reply(json_type, standin::statistics_reply(keyword));
    if (request.path == search::similar_keywords_path)
        return raw::reply(json_type, standin::similar_reply(keyword));
    if (request.path == search::exact_keywords_path)
        return raw::reply(json_type, standin::exact_reply(keyword));
    // Any path not matched above ends here too, so an unknown POST path gets the province reply.
    return raw::reply(json_type, standin::province_reply(keyword));
}

} // namespace

RawServer::Responder healthy_service(std::string site_url) {
    return [site_url = std::move(site_url)](const RawServer::Request& request) {
        if (request.method == "POST")
            return RawServer::Answer{keyword_reply(request)};
        if (request.path.starts_with("/plugin.php"))
            return RawServer::Answer{raw::reply("text/html; charset=gbk", standin::latest_software_page(site_url))};
        return RawServer::Answer{raw::reply("image/png", standin::status_picture_png())};
    };
}

RawServer::Responder fault_after_statistics(RawServer::Responder fault) {
    return [fault = std::move(fault)](const RawServer::Request& request) {
        return request.path == search::statistics_path ? RawServer::Answer{keyword_reply(request)} : fault(request);
    };
}

// The responder runs after this call has returned, so it owns a string copy of `path` rather than
// the view.
RawServer::Responder fault_only_on(std::string_view path, RawServer::Responder fault, std::string site_url) {
    return [path = std::string(path), fault = std::move(fault), healthy = healthy_service(std::move(site_url))](
               const RawServer::Request& request) { return request.path == path ? fault(request) : healthy(request); };
}
