#pragma once

#include "raw_server.h"

#include <string>
#include <string_view>

// Replies written byte for byte, and responders that misbehave in one way each.
namespace raw {

// A complete reply with status 200 that closes its connection; `extra_headers` are whole lines with CR LF.
std::string reply(std::string_view content_type, std::string_view body, std::string_view extra_headers = {});

// The head of a reply that announces `announced_length` body bytes but carries only `body`.
std::string short_reply(std::string_view content_type, std::string_view body, std::size_t announced_length);

// Announces no length and sends blanks for as long as the client reads.
RawServer::Responder endless_reply(std::string_view content_type);

// A 307 redirect to `location`.
std::string redirect(std::string_view location);

RawServer::Responder answer(std::string bytes, RawServer::Answer::Ending ending = RawServer::Answer::Ending::close);

// Reads the request and then neither answers nor closes.
RawServer::Responder never_answer();
// Reads the request and resets the connection before a byte of reply.
RawServer::Responder reset_before_reply();
// Redirects every request to its own address, for ever.
RawServer::Responder redirect_loop();
// Redirects every request, method and body kept, to the same path under `base` (scheme and host).
RawServer::Responder redirect_to(std::string base);

} // namespace raw
