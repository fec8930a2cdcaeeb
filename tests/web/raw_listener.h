#pragma once

#include "raw_server.h"

#include <string>

// A server that gives every request the same raw reply and keeps the bytes of the first request as they arrived.
class RawListener {
public:
    using Ending = RawServer::Answer::Ending;

    RawListener(std::string reply, Ending ending)
        : server_([reply = std::move(reply), ending](const RawServer::Request&) {
              return RawServer::Answer{reply, ending};
          }) {}

    int port() const { return server_.port(); }
    std::string url(const std::string& path) const { return server_.url(path); }

    // The head and the body of the first request, as they came over the wire.
    std::string request() const {
        const std::vector<RawServer::Request> requests = server_.requests();
        return requests.empty() ? std::string() : requests.front().head + "\r\n\r\n" + requests.front().body;
    }

private:
    RawServer server_;
};
