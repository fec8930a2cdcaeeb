/*
 * Fetches pages from a local HTTP server through WebRequest and fetch_bytes in turn and checks
 * that a reply over the process-wide size limit comes back as the empty text, not cut short. The
 * fixture lowers that limit, registers its routes for both GET and POST so that one URL serves
 * either call, and starts the server last. The tests then walk the shared table of calls, with the
 * call's name in the trace of a failure.
 */
#include "fetch_bytes.h"
#include "local_server.h"
#include "transfer_limits_guard.h"
#include "web_request.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using web::fetch_bytes;
using web::WebRequest;

constexpr std::size_t reply_limit = 4u << 20;

// Announces a length no test ever reaches and sends blanks as fast as the client takes them.
void stream_without_end(const httplib::Request&, httplib::Response& reply) {
    reply.set_content_provider(std::size_t{1} << 40, "text/html",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                   static const std::string blanks(64 * 1024, ' ');
                                   // A failed write, as when the client has hung up, is passed on
                                   // as false and ends the stream.
                                   return sink.write(blanks.data(), blanks.size());
                               });
}

void headers_without_end(const httplib::Request&, httplib::Response& reply) {
    // Comes to a little over 200,000 header bytes: past the 64 KiB limit of the header test, yet
    // far below the fixture's 4 MiB.
    for (int i = 0; i < 200; ++i)
        reply.set_header("X-Padding-" + std::to_string(i), std::string(1000, 'p'));
    reply.set_content("body", "text/plain");
}

class ReplyLimitTest : public ::testing::Test {
protected:
    ReplyLimitTest() {
        server.http.set_keep_alive_max_count(1);
        const auto sized = [](const httplib::Request& request, httplib::Response& reply) {
            reply.set_content(std::string(std::stoul(request.matches[1]), 'b'), "text/plain");
        };
        server.http.Get("/endless", stream_without_end);
        server.http.Post("/endless", stream_without_end);
        server.http.Get("/endless-headers", headers_without_end);
        server.http.Post("/endless-headers", headers_without_end);
        server.http.Get(R"(/sized/(\d+))", sized);
        server.http.Post(R"(/sized/(\d+))", sized);
        server.start();
    }

    // Declared before the server, so the limit is in force before the first request and is put
    // back after the server is gone.
    const SmallReplyLimit small_limit{reply_limit};
    LocalServer server;
};

struct Call {
    const char* name;
    std::function<std::string(const std::string& url)> call;
};

const Call calls[] = {
    {"WebRequest", [](const std::string& url) { return WebRequest(url, "word=1"); }},
    {"fetch_bytes", [](const std::string& url) { return fetch_bytes(url); }},
};

TEST_F(ReplyLimitTest, AReplyThatNeverEndsIsDroppedAtTheLimitAndTheNextCallSucceeds) {
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(server.url("/endless")), "");
        EXPECT_EQ(c.call(server.url("/sized/5")), "bbbbb");
    }
}

TEST_F(ReplyLimitTest, AReplyAtTheLimitIsReadWholeOneByteMoreIsDropped) {
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(server.url("/sized/" + std::to_string(reply_limit))), std::string(reply_limit, 'b'));
        EXPECT_EQ(c.call(server.url("/sized/" + std::to_string(reply_limit + 1))), "");
    }
}

TEST_F(ReplyLimitTest, AHeaderBlockPastTheLimitDropsTheReply) {
    // Nests inside the fixture's guard: it saves the 4 MiB limit and restores that one on leaving,
    // before the fixture restores the default.
    const SmallReplyLimit tiny_limit{64 * 1024};
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(server.url("/endless-headers")), "");
        EXPECT_EQ(c.call(server.url("/sized/5")), "bbbbb");
    }
}

} // namespace
