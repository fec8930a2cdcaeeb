#pragma once

#include "connection_reset.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A one-request TCP server on 127.0.0.1 and a free port, for what an HTTP server library hides: the exact bytes
// of the request on the wire, and replies that stall or end in a connection reset.
class RawListener {
public:
    enum class Ending {
        close, // an orderly close after the reply
        reset, // a reset after the reply (SO_LINGER 0)
        hold,  // neither: keep the connection open until the client leaves
    };

    RawListener(std::string reply, Ending ending) : reply_(std::move(reply)), ending_(ending) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listen_fd_, 4);
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~RawListener() {
        stopping_ = true;
        thread_.join();
        ::close(listen_fd_);
    }

    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The bytes of the request as they arrived: the head and, when it announced a length, the body.
    std::string request() const {
        const std::lock_guard lock(mutex_);
        return request_;
    }

private:
    bool wait_readable(int fd) {
        pollfd entry{fd, POLLIN, 0};
        while (!stopping_) {
            if (::poll(&entry, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void serve() {
        if (!wait_readable(listen_fd_))
            return;
        const int client = ::accept(listen_fd_, nullptr, nullptr);
        if (client < 0)
            return;
        read_request(client);
        ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        finish(client);
    }

    void read_request(int client) {
        std::string received;
        char buffer[4096];
        std::size_t expected = std::string::npos;
        while (received.size() < expected && wait_readable(client)) {
            const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
            if (count <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(count));
            const std::size_t head_end = received.find("\r\n\r\n");
            if (head_end != std::string::npos)
                expected = head_end + 4 + content_length(received.substr(0, head_end));
        }
        const std::lock_guard lock(mutex_);
        request_ = received;
    }

    static std::size_t content_length(const std::string& head) {
        const std::size_t at = head.find("\r\nContent-Length: ");
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 18));
    }

    void finish(int client) {
        if (ending_ == Ending::hold) {
            char buffer[4096];
            while (wait_readable(client) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
            }
        }
        if (ending_ == Ending::reset)
            reset_when_delivered(client, stopping_);
        else
            ::close(client);
    }

    std::string reply_;
    Ending ending_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string request_;
    std::thread thread_;
};
