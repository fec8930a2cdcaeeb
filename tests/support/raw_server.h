#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A raw TCP server on 127.0.0.1 and a free port, for what an HTTP server library hides: the exact bytes of each
// request on the wire, and replies that stall, never end or end in a connection reset. It reads each request to
// its announced length and answers with whatever bytes its responder gives, then closes, resets or holds the
// connection, or streams without end. It can stop listening and listen again on the same port, so that a client
// configured with its address meets a refused connection and later a working server.
class RawServer {
public:
    struct Request {
        std::string method;
        std::string path; // with the query
        std::string head; // request line and header lines
        std::string body;
    };

    struct Answer {
        enum class Ending {
            close,   // an orderly close after the bytes
            reset,   // a reset after the bytes (SO_LINGER 0)
            hold,    // keep the connection open until the client leaves
            endless, // keep sending blanks, as fast as the client takes them, until it leaves
        };
        std::string bytes;
        Ending ending = Ending::close;
    };

    using Responder = std::function<Answer(const Request&)>;

    explicit RawServer(Responder responder);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    void respond_with(Responder responder);
    // Both return once the port is closed, or listened on again.
    void refuse_connections();
    void accept_connections();

    int port() const { return port_; }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return "http://" + host() + path; }
    std::vector<Request> requests() const;

private:
    void open_listener();
    void serve();
    void follow_listening_wish();
    void serve_connection(int client);
    bool read_request(int client, Request& request);
    void send_all(int client, const std::string& bytes);
    void finish(int client, Answer::Ending ending);
    bool wait_for(int fd, short events);

    int port_ = 0;
    int listen_fd_ = -1;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable listening_changed_;
    bool want_listening_ = true;
    bool listening_ = false;
    Responder responder_;
    std::vector<Request> requests_;
    std::thread thread_;
};
