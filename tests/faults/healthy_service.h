#pragma once

#include "raw_server.h"

#include <string>
#include <string_view>

// The stand-in's answers, written by a RawServer: the keyword service's four queries, the publisher's
// latest-software page and QQ status pictures. `site_url` is the server's own scheme and host.
RawServer::Responder healthy_service(std::string site_url);

// The stand-in's answer to the statistics query, and `fault` for every other request.
RawServer::Responder fault_after_statistics(RawServer::Responder fault);
// `fault` for requests to `path`, the stand-in's answers for every other.
RawServer::Responder fault_only_on(std::string_view path, RawServer::Responder fault, std::string site_url);
