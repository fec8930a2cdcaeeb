#pragma once

#include "server_thread.h"

#include <httplib.h>

#include <string>

// An in-process HTTP server on 127.0.0.1 and a free port, running for the lifetime of the object.
// Register handlers on `http` before calling start().
class LocalServer {
public:
    LocalServer() { http.set_tcp_nodelay(true); }

    void start() { thread_.start(); }
    void stop() { thread_.stop(); }

    int port() const { return thread_.port(); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
    std::string url(const std::string& path) const { return "http://" + host() + path; }

    httplib::Server http;

private:
    ServerThread thread_{http};
};
