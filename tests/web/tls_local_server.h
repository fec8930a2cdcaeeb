/*
 * Runs an HTTPS server on a thread of its own. Handlers go onto https first, then start() binds
 * and listens; port() and url() are meaningful from then on, as the port is 0 before.
 */
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

// LocalServer's counterpart for HTTPS: 127.0.0.1 and a free port, with the given certificate and key.
class TlsLocalServer {
public:
    TlsLocalServer(const std::string& certificate, const std::string& key) : https(certificate.c_str(), key.c_str()) {
        https.set_tcp_nodelay(true);
    }
    ~TlsLocalServer() { stop(); }
    TlsLocalServer(const TlsLocalServer&) = delete;
    TlsLocalServer& operator=(const TlsLocalServer&) = delete;

    void start() {
        port_ = https.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { https.listen_after_bind(); });
        while (!https.is_running())
            std::this_thread::yield();
    }

    void stop() {
        // Without a running thread there is nothing to join, so the destructor may call stop()
        // again after a test has done so.
        if (!thread_.joinable())
            return;
        https.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

    httplib::SSLServer https;

private:
    int port_ = 0;
    std::thread thread_;
};
