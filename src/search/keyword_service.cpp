#include "search/keyword_service.h"

#include "web/text.h"
#include "web/web_request.h"

#include <QLineEdit>

namespace search {

std::string post_keyword_form(const SearchContext& context, std::string_view path, std::string_view form_fields) {
    // The UTF-8 of what the user typed, not of a GBK round trip, so that characters GBK lacks survive.
    const QByteArray keyword = context.controls.keyword->text().toUtf8();
    std::string body(form_fields);
    body += web::percent_encode(std::string_view(keyword.constData(), static_cast<std::size_t>(keyword.size())));
    std::string url = "http://" + context.service_host;
    url += path;
    return web::WebRequest(url, body);
}

} // namespace search
