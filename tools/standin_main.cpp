// The loopback stand-in for the outside services: `standin --port N` serves them on 127.0.0.1:N until killed.
#include "standin_routes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace {

int port_from_arguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--port")
            return std::atoi(argv[i + 1]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int port = port_from_arguments(argc, argv);
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "usage: %s --port N\n", argv[0]);
        return 2;
    }
    httplib::Server server;
    server.set_tcp_nodelay(true);
    // httplib's default adds SO_REUSEPORT, which would let a second stand-in share a busy port silently.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One line per answered request, after the announcement, so that a script can check what a client asked.
    server.set_logger([](const httplib::Request& request, const httplib::Response&) {
        std::printf("%s %s\n", request.method.c_str(), request.path.c_str());
        std::fflush(stdout);
    });
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    standin::add_routes(server, "http://" + address, seed);
    if (!server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "cannot listen on %s\n", address.c_str());
        return 1;
    }
    std::thread announce([&server, &address] {
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::printf("listening on %s\n", address.c_str());
        std::fflush(stdout);
    });
    const bool clean = server.listen_after_bind();
    announce.join();
    return clean ? 0 : 1;
}
