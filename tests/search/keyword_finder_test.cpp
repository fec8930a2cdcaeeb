/*
 * Checks a keyword search from the posts it sends to the findings it reads out of the replies, and
 * the thread that runs such searches. A stub service gives well-formed replies, while a raw server
 * breaks off, stays silent, refuses or answers with an error. The statistics reply steers the rest
 * of a search: only an opportunity leads to all five posts. Failures and stops are told apart in
 * the outcome, and the number of posts shows where a search ended.
 */
#include "keyword_service_stub.h"
#include "patience.h"
#include "raw_server.h"
#include "replies/keyword_service_paths.h"
#include "search/keyword_finder.h"
#include "search/search_thread.h"
#include "transfer_limits_guard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

using Requests = std::vector<std::pair<std::string, std::string>>;

// Runs the event loop until `condition` holds or the patience ends.
bool wait_for(const std::function<bool()>& condition) {
    // Events are processed while waiting because results may arrive through this thread's event
    // loop; a plain sleep would never let them in. The condition is asked once more at the end, so
    // one that comes true in the last round still counts.
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < patience_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// Gives each test a service that already answers with an opportunity, so a test replaces only the
// replies it is about. The service is declared before the finder because members are built in that
// order and the finder needs its host.
class KeywordFinderTest : public testing::Test {
protected:
    KeywordFinderTest() { service.reply_with_an_opportunity(); }

    search::SearchOutcome find(const QString& keyword = QStringLiteral("创业")) { return finder.find(keyword); }

    KeywordServiceStub service;
    search::KeywordFinder finder{service.host()};
};

TEST_F(KeywordFinderTest, AnOpportunityFindsTheCountsAndEveryListInTheFivePostsOfASearch) {
    const search::SearchOutcome outcome = find();
    ASSERT_TRUE(outcome) << outcome.failure->text().toStdString();
    const search::Findings& found = outcome.findings;
    EXPECT_EQ(found.keyword, QStringLiteral("创业"));
    EXPECT_EQ(QStringList({found.total, found.biz, found.verdict}), QStringList({"100", "50", "蕴含商机"}));
    // A keyword the service lists twice stays twice; the finder does not remove duplicates.
    EXPECT_EQ(found.similar, QStringList({"创业项目", "大学生创业", "创业项目"}));
    EXPECT_EQ(found.exact, QStringList({"创业加盟", "网上创业"}));
    EXPECT_EQ(found.regions, QStringList({"北京", "广东", "上海"}));
    // Digit runs 0, 30, 812, 640, 533: the first and the third are dropped.
    EXPECT_EQ(found.volumes, QStringList({"30", "640", "533"}));
    // The UTF-8 bytes of 创业, three for each character, percent-encoded as in a form body.
    const std::string word = "%E5%88%9B%E4%B8%9A";
    // Order and bodies are compared exactly. The underscore of area_id goes out as it is in the
    // exact request but as %5F in the regional ones, and the regional request is sent twice with
    // the same body.
    const Requests expected = {
        {KeywordServiceStub::statistics, "word=" + word},
        {KeywordServiceStub::similar, "word=" + word},
        {KeywordServiceStub::exact, "area_id=&word=" + word},
        {KeywordServiceStub::regions, "area%5Fid=&num=30&word=" + word},
        {KeywordServiceStub::regions, "area%5Fid=&num=30&word=" + word},
    };
    EXPECT_EQ(service.requests(), expected);
}

// What the service says, as the findings give it: an empty reply with a success status is no data, not a failure.
TEST_F(KeywordFinderTest, EachShapeOfTheStatisticsReplyGivesItsFindings) {
    // An opportunity needs more in total than biz: 100 against 50 and 12 against 5 are ones, 9
    // against 10 is not. Without one the search makes three posts instead of five, and the similar
    // list stays empty while the regions are still fetched.
    const struct {
        const char* name;
        const char* statistics;
        bool has_row;
        bool opportunity;
        int total;
        int biz;
        std::size_t posts;
    } cases[] = {
        {"opportunity", R"({"biznum":"50","totalnum":"100"})", true, true, 100, 50, 5},
        {"no opportunity", R"({"biznum":"10","totalnum":"9"})", true, false, 9, 10, 3},
        {"full-width digits", R"({"biznum":"５","totalnum":"１２"})", true, true, 12, 5, 5},
        {"nothing known", R"({"status":1})", false, false, 0, 0, 3},
        {"Biznum is not biznum", R"({"Biznum":"50","totalnum":"100"})", false, false, 0, 0, 3},
        {"an empty reply", "", false, false, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.reply(KeywordServiceStub::statistics, c.statistics);
        // The service is shared by all the cases, so earlier requests must go before the posts of
        // this one are counted.
        service.forget_requests();
        const search::SearchOutcome outcome = find();
        ASSERT_TRUE(outcome);
        const search::Findings& found = outcome.findings;
        EXPECT_EQ(found.has_row(), c.has_row);
        EXPECT_EQ(found.opportunity, c.opportunity);
        EXPECT_EQ(found.total_count, c.total);
        EXPECT_EQ(found.biz_count, c.biz);
        EXPECT_EQ(found.similar.isEmpty(), !c.opportunity);
        EXPECT_EQ(found.regions.size(), 3);
        EXPECT_EQ(service.requests().size(), c.posts);
    }
}

TEST_F(KeywordFinderTest, FirstRunsOfTheExactAndRegionalRepliesAreDropped) {
    // Chinese text and digits are read as runs, whatever stands between them. The exact and region
    // lists lose their first run, the volumes their first and third. In the last case 北京, 上海, 广东
    // become 上海, 广东, and 12, 34, 56 leave only 34. A reply with a single run therefore gives an
    // empty list.
    const struct {
        const char* exact_reply;
        const char* regions_reply;
        QStringList exact;
        QStringList regions;
        QStringList volumes;
    } cases[] = {
        {"[\"甲\",\"乙\",\"丙\"]", "1,2,3,4,5", {"乙", "丙"}, {}, {"2", "4", "5"}},
        {"[\"甲\"]", "\"甲\" 7 8", {}, {}, {"8"}},
        {"", "\"甲\",\"乙\",\"丙\" 9", {}, {"乙", "丙"}, {}},
        {"[\"A甲1乙\"]", "\"北京a上海\",\"ｘ广东\" 12a34.56", {"乙"}, {"上海", "广东"}, {"34"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.regions_reply);
        service.reply(KeywordServiceStub::exact, c.exact_reply);
        service.reply(KeywordServiceStub::regions, c.regions_reply);
        const search::Findings found = find().findings;
        EXPECT_EQ(found.exact, c.exact);
        EXPECT_EQ(found.regions, c.regions);
        EXPECT_EQ(found.volumes, c.volumes);
    }
}

// A request that cannot be completed, or is answered with an HTTP error, ends the search with a failure that
// names the request and gives the transfer's reason; nothing is posted after it.
TEST(KeywordFinderFailureTest, AFailedRequestIsNamedWithItsReason) {
    // Held until the test returns, so the short limits apply to every case below and the silent
    // server does not hold up the test.
    const ShortTransferLimits silent_server_ends_in_a_second;
    // Content-Length must match the body: 32 bytes of JSON and the newline make 33. With a larger
    // number this good reply would itself count as cut off.
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 33\r\n\r\n"
                           R"({"biznum":"50","totalnum":"100"})"
                           "\n";
    const struct {
        const char* name;
        RawServer::Responder responder;
        const char* request;
        const char* reason; // a part of it
        std::size_t posts;
    } cases[] = {
        {"a reply cut off",
         [](const RawServer::Request&) {
             // Promises 100 bytes and sends 5, so the client can tell that the reply is
             // incomplete.
             return RawServer::Answer{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"biz"};
         },
         "关键字统计", "transfer closed", 1},
        {"a server that never answers",
         [](const RawServer::Request&) {
             return RawServer::Answer{"", RawServer::Answer::Ending::hold};
         },
         "关键字统计", "too slow", 1},
        {"an HTTP error on the regions",
         [ok](const RawServer::Request& request) {
             // The other paths get the good reply, whose 100 against 50 is an opportunity.
             // Statistics, similar and exact thus succeed, and the first regional post is the
             // fourth and last.
             if (request.path == search::demand_regions_path)
                 return RawServer::Answer{"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"};
             return RawServer::Answer{ok};
         },
         "需求地区", "HTTP 500", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawServer server(c.responder);
        const search::SearchOutcome outcome = search::KeywordFinder(server.host()).find(QStringLiteral("创业"));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.failure->request, QString::fromUtf8(c.request));
        EXPECT_TRUE(outcome.failure->reason.contains(QString::fromUtf8(c.reason)))
            << outcome.failure->reason.toStdString();
        EXPECT_FALSE(outcome.failure->stopped);
        EXPECT_EQ(outcome.findings.keyword, QStringLiteral("创业"));
        // This holds for the regional failure too, where the statistics had already been answered:
        // a failed search gives back its keyword but no counts.
        EXPECT_FALSE(outcome.findings.has_row());
        EXPECT_EQ(server.requests().size(), c.posts);
    }

    // The responder is never reached, since the connection itself is refused; the failure then
    // names the statistics, the first request of a search.
    RawServer closed([](const RawServer::Request&) { return RawServer::Answer{}; });
    closed.refuse_connections();
    const search::SearchOutcome refused = search::KeywordFinder(closed.host()).find(QStringLiteral("创业"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure->request, QStringLiteral("关键字统计"));
    EXPECT_TRUE(refused.failure->reason.contains(QStringLiteral("connect"))) << refused.failure->reason.toStdString();
}

// A stop ends the post under way at once, whatever the service is waiting for; the bound is far below the reply's
// delay, so that a busy machine does not fail it.
TEST(KeywordFinderStopTest, AStopAbortsThePostUnderWay) {
    constexpr std::chrono::milliseconds reply_delay{4000};
    KeywordServiceStub service;
    service.reply_with_an_opportunity();
    service.delay_replies(reply_delay);
    std::stop_source stop;
    // The search blocks its thread, so it runs on another while this one stops it. The service is
    // declared earlier and outlives the future, whose destructor waits for the search to end.
    auto outcome = std::async(std::launch::async, [&service, token = stop.get_token()] {
        return search::KeywordFinder(service.host()).find(QStringLiteral("创业"), token);
    });
    // The stop must come after the first request has arrived; otherwise it could end the search
    // before anything was posted.
    ASSERT_TRUE(wait_for([&service] { return !service.requests().empty(); }));
    QElapsedTimer stopping;
    stopping.start();
    stop.request_stop();
    const search::SearchOutcome stopped = outcome.get();
    // Half of the 4000 ms delay: a search that waited for its reply would take about twice as long
    // as is allowed here.
    EXPECT_LT(stopping.elapsed(), reply_delay.count() / 2);
    ASSERT_FALSE(stopped);
    EXPECT_TRUE(stopped.failure->stopped);
    EXPECT_EQ(service.requests().size(), 1u);
}

// The thread hands each outcome back through the asking thread's event loop; an aborted search hands back nothing,
// and the next search starts at once.
TEST(SearchThreadTest, OutcomesComeBackOnTheAskingThreadAndAnAbortedSearchLeavesNone) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // 慢 runs until it is stopped or released, looking every 5 ms, which keeps the thread busy for
    // as long as the test needs. Any other keyword returns at once.
    search::SearchThread thread([released](const QString& keyword, const std::stop_token& stop) {
        if (keyword == QStringLiteral("慢"))
            while (!stop.stop_requested() &&
                   released.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
                ;
        search::SearchOutcome outcome;
        outcome.findings.keyword = keyword;
        return outcome;
    });
    std::vector<QString> done;
    std::vector<std::thread::id> done_on;
    // Needs no lock, because it must run on the asking thread; the recorded thread id is there to
    // prove that.
    const auto note = [&](search::SearchOutcome outcome) {
        done.push_back(outcome.findings.keyword);
        done_on.push_back(std::this_thread::get_id());
    };

    ASSERT_TRUE(thread.start(QStringLiteral("慢"), note));
    EXPECT_FALSE(thread.start(QStringLiteral("又一个"), note)); // one search at a time
    thread.abort();
    EXPECT_FALSE(thread.busy());
    ASSERT_TRUE(thread.start(QStringLiteral("快"), note));
    ASSERT_TRUE(wait_for([&] { return !thread.busy(); }));
    // Lets go of 慢 if it is somehow still running. The events processed next give a late outcome
    // its chance to arrive, so that the check for 快 alone would catch it.
    release.set_value();
    QCoreApplication::processEvents();
    EXPECT_EQ(done, std::vector<QString>{QStringLiteral("快")});
    EXPECT_EQ(done_on, std::vector<std::thread::id>{std::this_thread::get_id()});
}

} // namespace
