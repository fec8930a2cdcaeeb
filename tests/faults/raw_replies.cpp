/*
 * Composes HTTP replies as plain text and wraps them in responders that pair the bytes with a way
 * of ending the connection. The length is announced separately from the body, which is what lets a
 * reply promise more than it sends. Responders keep their own copy of the bytes and can answer any
 * number of requests.
 */
#include "raw_replies.h"

namespace raw {

namespace {

std::string head(std::string_view content_type, std::size_t length, std::string_view extra_headers) {
    std::string text = "HTTP/1.1 200 OK\r\nContent-Type: ";
    text.append(content_type).append("\r\nContent-Length: ").append(std::to_string(length));
    // The last CR LF is the blank line that ends the head, so extra headers must each bring their
    // own line ending.
    text.append("\r\nConnection: close\r\n").append(extra_headers).append("\r\n");
    return text;
}

} // namespace

std::string redirect(std::string_view location) {
    std::string text = "HTTP/1.1 307 Temporary Redirect\r\nLocation: ";
    return text.append(location).append("\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}

std::string reply(std::string_view content_type, std::string_view body, std::string_view extra_headers) {
    return head(content_type, body.size(), extra_headers).append(body);
}

std::string short_reply(std::string_view content_type, std::string_view body, std::size_t announced_length) {
    // With a body of 80 bytes and an announced length of 1080, the client is left waiting for 1000
    // more.
    return head(content_type, announced_length, {}).append(body);
}

RawServer::Responder answer(std::string bytes, RawServer::Answer::Ending ending) {
    return [bytes = std::move(bytes), ending](const RawServer::Request&) { return RawServer::Answer{bytes, ending}; };
}

RawServer::Responder endless_reply(std::string_view content_type) {
    std::string start = "HTTP/1.1 200 OK\r\nContent-Type: ";
    // Without a Content-Length, only the closing of the connection would end the body, and this
    // ending keeps sending.
    start.append(content_type).append("\r\nConnection: close\r\n\r\n");
    return answer(std::move(start), RawServer::Answer::Ending::endless);
}

RawServer::Responder never_answer() {
    // The empty reply sends nothing; the ending alone makes the fault.
    return answer({}, RawServer::Answer::Ending::hold);
}

RawServer::Responder reset_before_reply() {
    return answer({}, RawServer::Answer::Ending::reset);
}

RawServer::Responder redirect_loop() {
    // The location is the requested path without a host, so the client comes back to the same
    // server.
    return [](const RawServer::Request& request) { return RawServer::Answer{redirect(request.path)}; };
}

RawServer::Responder redirect_to(std::string base) {
    return [base = std::move(base)](const RawServer::Request& request) {
        // The path brings its own leading slash, so the base must not end in one.
        return RawServer::Answer{redirect(base + request.path)};
    };
}

} // namespace raw
