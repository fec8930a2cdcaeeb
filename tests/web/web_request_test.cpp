/*
 * Posts forms through WebRequest to a local HTTP server and checks both what arrives there and
 * what text comes back. A test registers its handlers, starts the server and then builds its URLs
 * from the running server's port. A reply reaches the caller as GBK when its headers or the first
 * part of its body announce UTF-8, otherwise unchanged, and in both cases it ends at the first
 * zero byte. Cookies and connections outlive a single call, so a test has to keep its own from
 * reaching the next one.
 */
#include "gbk_samples.h"
#include "local_server.h"
#include "web_request.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

using namespace std::string_literals;
using web::WebRequest;

// Each reply closes its connection, so that stopping the server does not wait out an idle connection that the
// shared connection cache still holds.
class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() { server.http.set_keep_alive_max_count(1); }

    LocalServer server;
};

TEST_F(WebRequestTest, PostsTheFormAndReturnsTheReplyBody) {
    // The server's thread fills this in before the reply goes out, so it is complete once
    // WebRequest has returned the body.
    httplib::Request received;
    server.http.Post("/trade/wordPv_statistics.htm", [&](const httplib::Request& request, httplib::Response& reply) {
        received = request;
        reply.set_content("biznum:12", "text/plain");
    });
    server.start();
    const std::string url = server.url("/trade/wordPv_statistics.htm");

    EXPECT_EQ(WebRequest(url, "word=%E5%88%9B%E4%B8%9A"), "biznum:12");
    EXPECT_EQ(received.body, "word=%E5%88%9B%E4%B8%9A");
    EXPECT_EQ(received.get_header_value("Referer"), url);
    EXPECT_EQ(received.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // The request offers no compression, so a server has no reason to send a body that would need
    // unpacking.
    EXPECT_FALSE(received.has_header("Accept-Encoding"));
}

// An error status is not a failure to the caller: the page text comes back as it would for 200,
// with no sign of the status.
TEST_F(WebRequestTest, ErrorStatusesKeepTheirBody) {
    server.http.Post(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& reply) {
        reply.status = std::stoi(request.matches[1]);
        reply.set_content("page says " + request.matches[1].str(), "text/html");
    });
    server.start();
    for (const char* status : {"404", "500", "503"}) {
        SCOPED_TRACE(status);
        EXPECT_EQ(WebRequest(server.url("/status/"s + status), "a=1"), "page says "s + status);
    }
}

// Only the final reply counts: the redirect's own charset header must not convert the final body.
TEST_F(WebRequestTest, FollowsRedirectsToTheFinalReply) {
    server.http.Post(R"(/redirect/(\d+))", [](const httplib::Request& request, httplib::Response& reply) {
        reply.status = std::stoi(request.matches[1]);
        reply.set_header("Location", "/final");
        reply.set_content("moved, utf-8", "text/html; charset=utf-8");
    });
    // Echoes method and body, so the expected text shows how the redirect was followed: 301, 302
    // and 303 turn the POST into a GET without a body, while 307 and 308 send the POST again with
    // word=1. The ideographs stay in UTF-8 because this reply names no charset.
    const auto final_reply = [](const httplib::Request& request, httplib::Response& reply) {
        reply.set_content(request.method + ":" + request.body + utf8::chuangye, "text/plain");
    };
    server.http.Get("/final", final_reply);
    server.http.Post("/final", final_reply);
    server.start();

    const struct {
        const char* status;
        std::string expected;
    } cases[] = {
        {"301", "GET:" + utf8::chuangye},        {"302", "GET:" + utf8::chuangye},
        {"303", "GET:" + utf8::chuangye},        {"307", "POST:word=1" + utf8::chuangye},
        {"308", "POST:word=1" + utf8::chuangye},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(WebRequest(server.url("/redirect/"s + c.status), "word=1"), c.expected);
    }
}

// The cookie test talks to "localhost" so that its cookie never reaches the other tests' 127.0.0.1 servers.
TEST_F(WebRequestTest, CookiesSetByOneCallAreSentWithTheNext) {
    server.http.Post("/login", [](const httplib::Request&, httplib::Response& reply) {
        reply.set_header("Set-Cookie", "sid=s1; Path=/");
        reply.set_content("in", "text/plain");
    });
    server.http.Post("/logout", [](const httplib::Request&, httplib::Response& reply) {
        // Max-Age=0 expires the cookie at once, so none is left for a later request to localhost;
        // the last whoami confirms it.
        reply.set_header("Set-Cookie", "sid=; Path=/; Max-Age=0");
    });
    server.http.Post("/whoami", [](const httplib::Request& request, httplib::Response& reply) {
        reply.set_content("cookie[" + request.get_header_value("Cookie") + "]", "text/plain");
    });
    server.start();
    const std::string site = "http://localhost:" + std::to_string(server.port());

    EXPECT_EQ(WebRequest(site + "/whoami", ""), "cookie[]");
    EXPECT_EQ(WebRequest(site + "/login", ""), "in");
    EXPECT_EQ(WebRequest(site + "/whoami", ""), "cookie[sid=s1]");
    WebRequest(site + "/logout", "");
    EXPECT_EQ(WebRequest(site + "/whoami", ""), "cookie[]");
}

TEST_F(WebRequestTest, SuccessiveCallsShareOneConnection) {
    // Replaces the fixture's 1. Three matches the number of calls below, so one connection can
    // carry them all and still closes after the last reply.
    server.http.set_keep_alive_max_count(3);
    std::mutex mutex;
    std::vector<int> client_ports;
    server.http.Post("/q", [&](const httplib::Request& request, httplib::Response& reply) {
        // Handlers run on the server's threads, not on the test's, so the list is locked while it
        // grows.
        const std::lock_guard lock(mutex);
        client_ports.push_back(request.remote_port);
        reply.set_content("r", "text/plain");
    });
    server.start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WebRequest(server.url("/q"), "word=1"), "r");
    // An ASSERT, because the comparisons below would read past the end if a call had not arrived.
    ASSERT_EQ(client_ports.size(), 3u);
    // The same client port means that the same TCP connection was used again.
    EXPECT_EQ(client_ports[1], client_ports[0]);
    EXPECT_EQ(client_ports[2], client_ports[0]);
}

struct ReplyCase {
    const char* name;
    std::string body;
    std::string content_type;
    // The bytes WebRequest should return: GBK where UTF-8 was announced, otherwise the body as it
    // was sent.
    std::string expected;
};

TEST_F(WebRequestTest, ConvertsRepliesThatAnnounceUtf8) {
    // Behind 498 bytes the label begins at byte 499 and is still found. One byte later, at 500,
    // the search misses it and the ideographs stay in UTF-8.
    const std::string before_499(498, 'x');
    const std::string before_500(499, 'x');
    // An upper-case label counts in the headers but not in the body. In the odd run, nine bytes
    // paired from the left would join the last one, 0xBA, to the u of utf-8 and hide the label,
    // which is why the search goes byte by byte. A stray byte, or a character that GBK lacks,
    // becomes a question mark. The s suffix on the zero byte cases keeps the bytes behind the zero
    // in the string, so they really are sent.
    const ReplyCase cases[] = {
        {"declaration beginning at byte 499", before_499 + "utf-8" + utf8::chuangye, "text/html",
         before_499 + "utf-8" + gbk::chuangye},
        {"declaration beginning at byte 500", before_500 + "utf-8" + utf8::chuangye, "text/html",
         before_500 + "utf-8" + utf8::chuangye},
        {"upper-case declaration in the body", "UTF-8" + utf8::chuangye, "text/html", "UTF-8" + utf8::chuangye},
        // The body is searched byte by byte: no pairing of bytes of 0x80 and above may hide the label.
        {"declaration behind an odd run of non-ASCII bytes",
         "\xE7\xBC\x96\xE7\xA0\x81\xE4\xB8\xBAutf-8 " + utf8::chuangye, "text/plain",
         "\xB1\xE0\xC2\xEB\xCE\xAAutf-8 " + gbk::chuangye}, // 编码为
        {"declaration behind an even run of non-ASCII bytes", "\xE7\xBC\x96\xE7\xA0\x81utf-8 " + utf8::chuangye,
         "text/plain", "\xB1\xE0\xC2\xEButf-8 " + gbk::chuangye}, // 编码
        {"declaration behind one stray byte", "\xC3utf-8" + utf8::chuangye, "text/plain", "?utf-8" + gbk::chuangye},
        {"charset in the headers", R"({"w":")" + utf8::xiazai + R"("})", "application/json; charset=UTF-8",
         R"({"w":")" + gbk::xiazai + R"("})"},
        {"late declaration and charset in the headers", before_500 + "utf-8" + utf8::chuangye,
         "text/html; charset=utf-8", before_500 + "utf-8" + gbk::chuangye},
        {"no announcement", utf8::chuangye, "text/plain", utf8::chuangye},
        {"GBK reply", gbk::chuangye, "text/html; charset=gbk", gbk::chuangye},
        {"character GBK lacks", "a\xE0\xB8\x81", "text/plain; charset=utf-8", "a?"},
        {"zero byte ends the body", "ab\0cd"s, "text/plain", "ab"},
        {"zero byte ends a converted body", utf8::chuangye + "\0"s + utf8::xiazai, "text/plain; charset=utf-8",
         gbk::chuangye},
        {"empty body", "", "text/plain; charset=utf-8", ""},
    };
    // The number in the path is the index into the table, so one route serves all the cases.
    server.http.Post(R"(/case/(\d+))", [&](const httplib::Request& request, httplib::Response& reply) {
        const ReplyCase& c = cases[std::stoul(request.matches[1])];
        reply.set_content(c.body, c.content_type.c_str());
    });
    server.start();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(WebRequest(server.url("/case/" + std::to_string(i)), "word=1"), cases[i].expected);
    }
}

} // namespace
