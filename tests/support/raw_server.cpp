/*
 * Accepts loopback connections on a thread of its own, one at a time, and answers each readable
 * request with exactly the bytes the responder returns. serve() takes a client through
 * read_request(), the responder, send_all() and finish(), which ends the connection as the answer
 * asks. Other threads share the responder, the recorded requests and the listening flags with it
 * under mutex_. Waits are cut into short polls, so that the loops notice stopping_.
 */
#include "raw_server.h"

#include "connection_reset.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {

constexpr int poll_interval_ms = 20;

bool ready(int fd, short events) {
    pollfd entry{fd, events, 0};
    // An error or a hang-up counts as ready too, and the caller's next recv or send then reports
    // it.
    return ::poll(&entry, 1, poll_interval_ms) > 0;
}

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::size_t content_length(const std::string& head) {
    const std::string lower = lower_case(head);
    const std::size_t at = lower.find("\r\ncontent-length:");
    // 17 is the length of the searched text, line break included. Lower-casing keeps every
    // position, so the offset fits the original head.
    return at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
}

void parse_request_line(RawServer::Request& request) {
    const std::size_t method_end = request.head.find(' ');
    const std::size_t path_end = request.head.find(' ', method_end + 1);
    // Method and path then stay empty. For "GET /a HTTP/1.1" the blanks are at 3 and 6, so the
    // path is the 2 characters from 4.
    if (method_end == std::string::npos || path_end == std::string::npos)
        return;
    request.method = request.head.substr(0, method_end);
    request.path = request.head.substr(method_end + 1, path_end - method_end - 1);
}

} // namespace

RawServer::RawServer(Responder responder) : responder_(std::move(responder)) {
    // Opened before the thread starts, so the port is known when the constructor returns.
    open_listener();
    listening_ = true;
    thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
    stopping_ = true;
    // The thread uses the socket until it ends, so join comes before close.
    thread_.join();
    if (listen_fd_ >= 0)
        ::close(listen_fd_);
}

void RawServer::respond_with(Responder responder) {
    const std::lock_guard lock(mutex_);
    responder_ = std::move(responder);
}

void RawServer::refuse_connections() {
    std::unique_lock lock(mutex_);
    // The server's thread follows the wish only between connections: a held connection delays the
    // return, and a responder calling this would wait for its own thread.
    want_listening_ = false;
    listening_changed_.wait(lock, [this] { return !listening_; });
}

void RawServer::accept_connections() {
    std::unique_lock lock(mutex_);
    want_listening_ = true;
    listening_changed_.wait(lock, [this] { return listening_; });
}

std::vector<RawServer::Request> RawServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

void RawServer::open_listener() {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int reuse = 1;
    // Listening again on the same port must not wait for the connections of the last round to time out.
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // 0 the first time, so the system chooses; later rounds ask for the same port again.
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    socklen_t length = sizeof address;
    ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listen_fd_, 16);
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
}

// Runs on the server's thread, which alone touches the listening socket.
void RawServer::follow_listening_wish() {
    const std::lock_guard lock(mutex_);
    if (want_listening_ == listening_)
        return;
    if (want_listening_) {
        open_listener();
    } else {
        ::close(listen_fd_);
        listen_fd_ = -1;
    }
    // Set only after the socket work, since the waiting callers take it as done.
    listening_ = want_listening_;
    listening_changed_.notify_all();
}

void RawServer::serve() {
    while (!stopping_) {
        follow_listening_wish();
        if (listen_fd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(poll_interval_ms));
            continue;
        }
        if (!ready(listen_fd_, POLLIN))
            continue;
        const int client = ::accept(listen_fd_, nullptr, nullptr);
        if (client >= 0)
            serve_connection(client);
    }
}

void RawServer::serve_connection(int client) {
    Request request;
    if (!read_request(client, request)) {
        ::close(client);
        return;
    }
    Responder responder;
    {
        // The responder is copied and then called without the lock, so it may itself call
        // requests() or respond_with().
        const std::lock_guard lock(mutex_);
        requests_.push_back(request);
        responder = responder_;
    }
    const Answer answer = responder(request);
    send_all(client, answer.bytes);
    finish(client, answer.ending);
}

bool RawServer::read_request(int client, Request& request) {
    std::string received;
    char buffer[16384];
    std::size_t head_end = std::string::npos;
    // The largest value stands for "not known yet" and keeps the loop reading until the head is
    // complete. With the head's end at 40 and a length of 5, it becomes 49.
    std::size_t expected = std::string::npos;
    while (received.size() < expected && wait_for(client, POLLIN)) {
        const ssize_t count = ::recv(client, buffer, sizeof buffer, 0);
        if (count <= 0)
            return false;
        received.append(buffer, static_cast<std::size_t>(count));
        if (head_end == std::string::npos && (head_end = received.find("\r\n\r\n")) != std::string::npos)
            expected = head_end + 4 + content_length(received.substr(0, head_end));
    }
    if (head_end == std::string::npos || received.size() < expected)
        return false;
    request.head = received.substr(0, head_end);
    request.body = received.substr(head_end + 4);
    parse_request_line(request);
    return true;
}

void RawServer::send_all(int client, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size() && wait_for(client, POLLOUT)) {
        // Without MSG_NOSIGNAL a client that has gone would end the test program with SIGPIPE. A
        // partial send continues from `sent`.
        const ssize_t count = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

void RawServer::finish(int client, Answer::Ending ending) {
    // Keeps the connection open, discarding what arrives, until the client closes it or the server
    // stops.
    if (ending == Answer::Ending::hold) {
        char buffer[4096];
        while (wait_for(client, POLLIN) && ::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
    }
    if (ending == Answer::Ending::endless) {
        const std::string blanks(64 * 1024, ' ');
        while (wait_for(client, POLLOUT) && ::send(client, blanks.data(), blanks.size(), MSG_NOSIGNAL) > 0) {
        }
    }
    if (ending == Answer::Ending::reset)
        reset_when_delivered(client, stopping_);
    else
        ::close(client);
}

bool RawServer::wait_for(int fd, short events) {
    // There is no time limit: false means only that the server is stopping.
    while (!stopping_) {
        if (ready(fd, events))
            return true;
    }
    return false;
}
