/*
 * Binds each outside service's URL paths to the function that builds its reply. Keyword queries
 * arrive as POST forms and share one handler shape, while the site and picture pages are plain
 * GETs. Handlers keep no state between requests, so a reply depends only on the request and on
 * values fixed at registration.
 */
#include "standin_routes.h"

#include "form_field.h"
#include "keyword_statistics.h"
#include "province_ranking.h"
#include "publisher_pages.h"
#include "qq_pages.h"
#include "related_keywords.h"
#include "session_cookie.h"
#include "status_picture.h"

#include "replies/keyword_service_paths.h"

#include <functional>

namespace standin {
namespace {

constexpr const char* json_type = "application/json;charset=UTF-8";
constexpr const char* utf8_html_type = "text/html; charset=utf-8";

using KeywordReply = std::function<std::string(std::string_view keyword)>;

// The handler owns copies of `reply` and `cookie`, since it runs long after this call has
// returned.
void add_keyword_route(httplib::Server& server, std::string_view path, KeywordReply reply, const std::string& cookie) {
    server.Post(std::string(path),
                [reply = std::move(reply), cookie](const httplib::Request& request, httplib::Response& response) {
                    response.set_header("Set-Cookie", cookie);
                    // A body without `word` yields an empty keyword, which is still answered.
                    response.set_content(reply(form_field(request.body, "word")), json_type);
                });
}

void add_keyword_service(httplib::Server& server, const std::string& cookie) {
    add_keyword_route(server, search::statistics_path, statistics_reply, cookie);
    add_keyword_route(server, search::similar_keywords_path, similar_reply, cookie);
    add_keyword_route(server, search::exact_keywords_path, exact_reply, cookie);
    add_keyword_route(server, search::demand_regions_path, province_reply, cookie);
}

void add_publisher_site(httplib::Server& server, const std::string& site_url) {
    // `site_url` is captured by value because the caller may pass a temporary.
    server.Get("/plugin.php", [site_url](const httplib::Request&, httplib::Response& response) {
        // The charset must stay gbk, as this page alone is built as GBK bytes.
        response.set_content(latest_software_page(site_url), "text/html; charset=gbk");
    });
    server.Get("/forum.php", [site_url](const httplib::Request&, httplib::Response& response) {
        response.set_content(forum_page(site_url), utf8_html_type);
    });
    // For /thread-101-1-1.html the first group gives thread 101; the other two numbers are matched
    // but ignored.
    server.Get(R"(/thread-(\d+)-\d+-\d+\.html)", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(thread_page(std::stoi(request.matches[1].str())), utf8_html_type);
    });
}

void add_qq_service(httplib::Server& server) {
    server.Get("/pa", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(status_picture_png(), "image/png");
    });
    server.Get("/msgrd", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(chat_page(request.get_param_value("uin")), utf8_html_type);
    });
}

} // namespace

void add_routes(httplib::Server& server, const std::string& site_url, std::uint64_t cookie_seed) {
    // The cookie is made once here, so all four keyword routes send the same one for the whole
    // run.
    add_keyword_service(server, session_cookie(cookie_seed));
    add_publisher_site(server, site_url);
    add_qq_service(server);
}

} // namespace standin
