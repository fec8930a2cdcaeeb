#pragma once

#include "server_thread.h"

#include <httplib.h>

#include <string>

// LocalServer's counterpart for HTTPS: 127.0.0.1 and a free port, with the given certificate and key.
class TlsLocalServer {
public:
    TlsLocalServer(const std::string& certificate, const std::string& key) : https(certificate.c_str(), key.c_str()) {
        https.set_tcp_nodelay(true);
    }

    void start() { thread_.start(); }
    void stop() { thread_.stop(); }

    int port() const { return thread_.port(); }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port()) + path; }

    httplib::SSLServer https;

private:
    ServerThread thread_{https};
};
