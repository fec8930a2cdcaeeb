#pragma once

#include <httplib.h>

#include <string>
#include <thread>

// An in-process HTTP server on 127.0.0.1 and a free port, running for the lifetime of the object.
// Register handlers on `http` before calling start().
class LocalServer {
public:
    LocalServer() { http.set_tcp_nodelay(true); }
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void start() {
        port_ = http.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running())
            std::this_thread::yield();
    }

    void stop() {
        if (!thread_.joinable())
            return;
        http.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return "http://" + host() + path; }

    httplib::Server http;

private:
    int port_ = 0;
    std::thread thread_;
};
