/*
 * Runs the routes on a real local server and checks what a client receives over HTTP: status,
 * headers and body. The keyword service's bodies must equal what the reply generators return when
 * called directly, so these tests cover routing and form decoding, not the content of the replies.
 * The fixture registers the routes, starts the server and makes a new client for each request.
 */
#include "standin_routes.h"

#include "keyword_statistics.h"
#include "local_server.h"
#include "province_ranking.h"
#include "related_keywords.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so no test sees another's server.
class StandinRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        // The address is the publisher site that goes into the links; it is deliberately not the
        // address the server listens on, so a test can tell the two apart.
        standin::add_routes(server.http, "http://127.0.0.1:1", 7);
        server.start();
    }

    httplib::Result post(const char* path, const std::string& body) {
        return client().Post(path, body, "application/x-www-form-urlencoded");
    }

    // Needs the started server, since the port is read from it.
    httplib::Client client() { return httplib::Client("127.0.0.1", server.port()); }

    LocalServer server;
};

TEST_F(StandinRoutes, KeywordServiceAnswersEachPathWithItsReplyInUtf8AndACookie) {
    const std::string keyword = "创业";
    // The encoded bytes are the UTF-8 form of 创业. In two bodies word comes after other fields, one
    // of them empty, and one field name is itself encoded: area%5Fid is area_id.
    const struct {
        const char* path;
        std::string body;
        std::string reply;
    } requests[] = {
        {"/trade/wordPv_statistics.htm", "word=%E5%88%9B%E4%B8%9A", standin::statistics_reply(keyword)},
        {"/trade/wordPv_view.htm", "word=%E5%88%9B%E4%B8%9A", standin::similar_reply(keyword)},
        {"/recomword/recomWordCache_findRecomWord.htm", "area_id=&word=%E5%88%9B%E4%B8%9A",
         standin::exact_reply(keyword)},
        {"/recomword/recomWordCache_findProvPvCache.htm", "area%5Fid=&num=30&word=%E5%88%9B%E4%B8%9A",
         standin::province_reply(keyword)},
    };
    for (const auto& request : requests) {
        const auto reply = post(request.path, request.body);
        // A failed request holds no response, so the lines below must not dereference it.
        ASSERT_TRUE(reply) << request.path;
        EXPECT_EQ(reply->status, 200) << request.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json;charset=UTF-8") << request.path;
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        EXPECT_EQ(reply->get_header_value("Set-Cookie").rfind("BAIDUID=", 0), 0u) << request.path;
        EXPECT_EQ(reply->body, request.reply) << request.path;
    }
}

TEST_F(StandinRoutes, PublisherSiteServesTheGbkListAndBrowserPages) {
    const auto list = client().Get("/plugin.php?id=productrelease");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get_header_value("Content-Type"), "text/html; charset=gbk");
    // Port 1 in the link shows that the configured site is used and not the address of the
    // request.
    EXPECT_NE(list->body.find("http://127.0.0.1:1/thread-101-1-1.html\"\">"), std::string::npos);
    for (const char* path : {"/forum.php", "/thread-103-1-1.html"}) {
        const auto page = client().Get(path);
        ASSERT_TRUE(page) << path;
        EXPECT_EQ(page->status, 200) << path;
    }
}

TEST_F(StandinRoutes, QqServiceServesAStatusPictureAndAChatPage) {
    const auto picture = client().Get("/pa?p=2:800018822:51");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // Compares the eight signature bytes that begin a PNG file; the picture itself is not decoded
    // here.
    EXPECT_EQ(picture->body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    const auto chat = client().Get("/msgrd?v=3&uin=12345");
    ASSERT_TRUE(chat);
    EXPECT_NE(chat->body.find("QQ chat with 12345"), std::string::npos);
}

} // namespace
