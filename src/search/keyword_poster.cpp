/*
 * Sends the form posts of one search and remembers the first that went wrong. The keyword is
 * escaped once, in the constructor, and each post appends it to the request's fields; under
 * give_up, a recorded failure keeps later posts from being sent.
 */
#include "search/keyword_poster.h"

#include "web/text.h"

namespace search {

namespace {

constexpr int first_error_status = 400;

} // namespace

// The UTF-8 of what the user typed, not of a GBK round trip, so that characters GBK lacks survive.
KeywordPoster::KeywordPoster(const std::string& service_host, const QString& keyword, OnFailure on_failure,
                             std::stop_token stop)
    : url_start_("http://" + service_host), on_failure_(on_failure), stop_(std::move(stop)) {
    const QByteArray utf8 = keyword.toUtf8();
    escaped_keyword_ = web::percent_encode(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

web::FormReply KeywordPoster::post(const KeywordRequest& request) {
    if (given_up())
        return {};
    std::string url = url_start_;
    url += request.path;
    std::string body(request.form_fields);
    body += escaped_keyword_;
    web::FormReply reply = web::post_form(url, body, stop_);
    // A later failure doesn't replace the first, which matters under read_reply, where posting
    // goes on.
    if (!failure_)
        note_failure(request, reply);
    return reply;
}

void KeywordPoster::note_failure(const KeywordRequest& request, const web::FormReply& reply) {
    const QString name = QString::fromUtf8(request.name);
    // Tested first because a stop takes precedence over whatever state the reply is in.
    if (stop_.stop_requested())
        failure_ = SearchFailure{name, QStringLiteral("已停止"), true};
    else if (!reply.completed())
        failure_ = SearchFailure{name, QString::fromStdString(reply.error), false};
    else if (reply.status >= first_error_status)
        failure_ = SearchFailure{name, QStringLiteral("HTTP %1").arg(reply.status), false};
}

} // namespace search
