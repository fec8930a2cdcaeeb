/*
 * Posts a form that ends in the text the keyword box holds at the moment of the call. Both
 * functions build the URL and body through keyword_form and differ only in what they return: GBK
 * text, or the reply as it came.
 */
#include "search/keyword_service.h"

#include "web/text.h"
#include "web/web_request.h"

#include <QLineEdit>

namespace search {

namespace {

struct KeywordForm {
    std::string url;
    std::string body;
};

KeywordForm keyword_form(const SearchContext& context, std::string_view path, std::string_view form_fields) {
    // The UTF-8 of what the user typed, not of a GBK round trip, so that characters GBK lacks survive.
    const QByteArray keyword = context.controls.keyword->text().toUtf8();
    KeywordForm form{"http://" + context.service_host, std::string(form_fields)};
    form.url += path;
    // The keyword goes straight after the fields, so they must end in its name: "word=" with A1
    // gives "word=A1".
    form.body += web::percent_encode(std::string_view(keyword.constData(), static_cast<std::size_t>(keyword.size())));
    return form;
}

} // namespace

std::string post_keyword_form(const SearchContext& context, std::string_view path, std::string_view form_fields) {
    const KeywordForm form = keyword_form(context, path, form_fields);
    return web::WebRequest(form.url, form.body);
}

web::FormReply post_keyword_form_unconverted(const SearchContext& context, std::string_view path,
                                             std::string_view form_fields) {
    const KeywordForm form = keyword_form(context, path, form_fields);
    return web::post_form(form.url, form.body);
}

} // namespace search
