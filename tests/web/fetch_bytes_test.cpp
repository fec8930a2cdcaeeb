/*
 * Checks fetch_bytes against local servers: a full HTTP server for statuses and redirects, and a
 * raw listener where the exact bytes or the way the connection ends matter. The result is just the
 * body, whatever the status, and failures appear as shorter or empty bytes.
 */
#include "closed_port.h"
#include "local_server.h"
#include "raw_listener.h"
#include "web/fetch_bytes.h"

#include <gtest/gtest.h>

namespace {

using web::fetch_bytes;

// Holds all 256 values twice, 512 bytes in all, so a stop at a zero byte or a change to line ends
// would show.
std::string every_byte_value() {
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes + bytes;
}

TEST(FetchBytes, ReturnsTheWholeBodyWhateverTheStatus) {
    LocalServer server;
    // The server closes each connection after one request, so following the redirect takes a new
    // connection.
    server.http.set_keep_alive_max_count(1);
    server.http.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& reply) {
        reply.status = std::stoi(request.matches[1]);
        reply.set_content(every_byte_value(), "image/png");
    });
    server.http.Get("/moved", [&](const httplib::Request&, httplib::Response& reply) {
        // The address is made when the request arrives, because the server is started after the
        // handlers are registered.
        reply.set_redirect(server.url("/status/200"));
    });
    server.start();
    for (const char* path : {"/status/200", "/status/404", "/status/500", "/moved"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fetch_bytes(server.url(path)), every_byte_value());
    }
}

TEST(FetchBytes, SendsAPlainHttp10Get) {
    // The reply has no Content-Length, so the close of the connection is what ends the body.
    RawListener listener("HTTP/1.0 200 OK\r\n\r\nbody until close", RawListener::Ending::close);
    EXPECT_EQ(fetch_bytes(listener.url("/plugin.php?id=productrelease")), "body until close");
    // The whole request is compared, so the order of the headers, their spelling and the port in
    // Host all count.
    EXPECT_EQ(listener.request(), "GET /plugin.php?id=productrelease HTTP/1.0\r\n"
                                  "Host: 127.0.0.1:" +
                                      std::to_string(listener.port()) +
                                      "\r\n"
                                      "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; XT7QD; "
                                      ".NET CLR 2.0.50727; .NET CLR 3.0.04506.648; .NET CLR 3.5.21022)\r\n"
                                      "Accept: */*\r\n"
                                      "Pragma: no-cache\r\n"
                                      "Cache-Control: no-cache\r\n"
                                      "\r\n");
}

TEST(FetchBytes, ResetMidBodyKeepsWhatWasRead) {
    // The head promises 100 bytes but four arrive before the reset; those four are the result.
    RawListener listener("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\npart", RawListener::Ending::reset);
    EXPECT_EQ(fetch_bytes(listener.url("/p")), "part");
}

TEST(FetchBytes, NoConnectionGivesEmptyBytes) {
    // Empty bytes also stand for an empty body, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(fetch_bytes("http://127.0.0.1:" + std::to_string(closed_port()) + "/p"), "");
    EXPECT_EQ(fetch_bytes(""), "");
}

} // namespace
