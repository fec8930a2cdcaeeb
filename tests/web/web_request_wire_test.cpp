/*
 * Talks to WebRequest over raw sockets, where the test controls the bytes of the reply and the way
 * the connection ends. This covers what an HTTP server library would hide: the exact request text,
 * the size of the header block, a reset in mid-body and a server that falls silent. Together the
 * cases show that body bytes already read are kept and converted when a transfer breaks off, while
 * a call that got no body gives the empty text.
 */
#include "closed_port.h"
#include "gbk_samples.h"
#include "raw_listener.h"
#include "transfer_limits_guard.h"
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <vector>

namespace {

using web::WebRequest;

const std::string user_agent = "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; XT7QD; .NET CLR 2.0.50727; "
                               ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";
// Content-Length matches the two bytes of ok, so the reply is complete before the connection
// closes.
const std::string short_reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

TEST(WebRequestWire, SendsTheExactRequest) {
    // The URL may lack a scheme or write it in capitals, and an empty path is sent as a slash. The
    // Referer repeats the URL just as the caller gave it, without such repairs.
    const struct {
        const char* scheme;
        std::string path_in_url;
        std::string path_sent;
        std::string body;
    } cases[] = {
        {"http://", "/trade/wordPv_statistics.htm", "/trade/wordPv_statistics.htm", "word=%E5%88%9B%E4%B8%9A"},
        {"", "/recomword/x.htm?a=1", "/recomword/x.htm?a=1", "area%5Fid=&num=30&word=%41"},
        {"HTTP://", "", "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme + c.path_in_url);
        RawListener listener(short_reply, RawListener::Ending::close);
        const std::string host = "127.0.0.1:" + std::to_string(listener.port());
        const std::string url = c.scheme + host + c.path_in_url;

        EXPECT_EQ(WebRequest(url, c.body), "ok");
        // Compared as one string, so the order and spelling of the headers count, and an
        // additional header fails the test. An empty body still sends Content-Length: 0.
        EXPECT_EQ(listener.request(), "POST " + c.path_sent +
                                          " HTTP/1.1\r\n"
                                          "Host: " +
                                          host +
                                          "\r\n"
                                          "User-Agent: " +
                                          user_agent +
                                          "\r\n"
                                          "Referer: " +
                                          url +
                                          "\r\n"
                                          "Accept: */*\r\n"
                                          "Accept-Language: zh-cn\r\n"
                                          "Content-Type: application/x-www-form-urlencoded\r\n"
                                          "Content-Length: " +
                                          std::to_string(c.body.size()) +
                                          "\r\n"
                                          "\r\n" +
                                          c.body);
    }
}

// The reply header buffer holds at most 4999 bytes of header block; a longer block is not searched for a charset.
TEST(WebRequestWire, HeaderBlockOfFiveThousandBytesIsNotSearched) {
    // The length of 6 is that of two ideographs in UTF-8. The charset stands near the front of the
    // block, so it is the total size that decides whether it is seen, not its place.
    const std::string head = "HTTP/1.1 200 OK\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "Content-Length: 6\r\n"
                             "Connection: close\r\n"
                             "X-Pad: ";
    const std::string tail = "\r\n\r\n";
    const struct {
        std::size_t block_size;
        std::string expected;
    } cases[] = {
        {4999, gbk::chuangye},
        {5000, utf8::chuangye},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.block_size);
        // The block counts from the status line to the blank line. Head and tail take 103 and 4
        // bytes, so a block of 4999 needs a pad of 4892.
        const std::string pad(c.block_size - head.size() - tail.size(), 'p');
        RawListener listener(head + pad + tail + utf8::chuangye, RawListener::Ending::close);
        EXPECT_EQ(WebRequest(listener.url("/"), ""), c.expected);
    }
}

// The reply announces 100 bytes but sends 10 before the reset. Those 10 are returned, still
// converted by the charset in the headers.
TEST(WebRequestWire, ResetMidBodyKeepsWhatWasRead) {
    RawListener listener("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 100\r\n\r\n" +
                             utf8::chuangye + "part",
                         RawListener::Ending::reset);
    EXPECT_EQ(WebRequest(listener.url("/"), "word=1"), gbk::chuangye + "part");
}

// The cases run side by side: libcurl averages the speed over five seconds, so each stall ends about six seconds
// after the limit.
TEST(WebRequestWire, StalledServersAreLeftWithinTheLimits) {
    // Declared first and so destroyed last: the shortened limits hold until the calls started
    // below have ended.
    const ShortTransferLimits limits;
    const struct {
        const char* name;
        std::string reply;
        std::string expected;
    } cases[] = {
        {"no reply", "", ""},
        {"headers not finished", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", ""},
        {"part of the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", "abc"},
    };
    // Declared before the futures, whose destructors wait for their calls, so the listeners
    // outlive the calls even when the test leaves early. The pointers keep a listener in place
    // while the vector grows.
    std::vector<std::unique_ptr<RawListener>> listeners;
    std::vector<std::future<std::string>> replies;
    for (const auto& c : cases) {
        listeners.push_back(std::make_unique<RawListener>(c.reply, RawListener::Ending::hold));
        // Without the async policy a call could be put off until get(), and the stalls would then
        // add up one after another.
        replies.push_back(std::async(std::launch::async, WebRequest, listeners.back()->url("/"), "word=1"));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(replies[i].get(), cases[i].expected);
    }
}

TEST(WebRequestWire, NoConnectionGivesTheEmptyText) {
    // Covers a port where nobody listens and a URL with no host at all; the caller sees the same
    // result for both.
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(closed_port()) + "/a", std::string()}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(WebRequest(url, "word=1"), "");
    }
}

} // namespace
