/*
 * Runs searches against the stub service and checks the row, the four lists, the messages, the
 * requests and the findings handed on. Most tests change just the statistics reply, because it
 * decides the verdict and whether a row appears. With an opportunity a search makes five requests;
 * without one it makes three and leaves the related keyword lists empty.
 */
#include "bare_search_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include <chrono>

namespace {

using Requests = std::vector<std::pair<std::string, std::string>>;

const QString no_information = QStringLiteral("没有找到相关信息");
const QString enter_keyword = QStringLiteral("请输入需要查询的关键字");

// A search on the six bare controls, against a service whose every reply holds results.
class KeywordSearchTest : public BareSearchTest {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts from this reply with no
    // rows or messages, and may then replace the statistics.
    KeywordSearchTest() { service.reply_with_an_opportunity(); }
};

TEST_F(KeywordSearchTest, OpportunityFillsRowAndAllFourListsWithoutMessage) {
    search();
    EXPECT_EQ(row_count(), 1);
    EXPECT_EQ(row(0), QStringList({"创业", "100", "50", "蕴含商机"}));
    // 创业项目 is expected twice: repeated entries are kept.
    EXPECT_EQ(entries("列表框1"), QStringList({"创业项目", "大学生创业", "创业项目"}));
    EXPECT_EQ(entries("列表框2"), QStringList({"创业加盟", "网上创业"}));
    EXPECT_EQ(entries("列表框3"), QStringList({"北京", "广东", "上海"}));
    // Digit runs 0, 30, 812, 640, 533: the first and the third are dropped.
    EXPECT_EQ(entries("列表框4"), QStringList({"30", "640", "533"}));
    EXPECT_TRUE(messages.isEmpty());
}

// What the search hands on is what the window shows, whatever the service answered; the counts as numbers and
// the flag are those the verdict was judged on.
TEST_F(KeywordSearchTest, TheFindingsHandedOnAreWhatTheWindowShows) {
    // A null statistics leaves the fixture's reply in place. The counts are expected as numbers:
    // １２ and ５ must arrive as 12 and 5, whose ratio 2.4 is an opportunity, while 9 / 10 is not.
    const struct {
        const char* name;
        const char* statistics;
        bool has_row;
        bool opportunity;
        int total;
        int biz;
    } cases[] = {
        {"opportunity", nullptr, true, true, 100, 50},
        {"no opportunity", R"({"biznum":"10","totalnum":"9"})", true, false, 9, 10},
        {"full-width digits", R"({"biznum":"５","totalnum":"１２"})", true, true, 12, 5},
        {"nothing known", R"({"status":1})", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here restores the fixture's reply, so the case with null statistics has to stay
        // first.
        if (c.statistics)
            service.reply(KeywordServiceStub::statistics, c.statistics);
        // Rows pile up from search to search, so both records are emptied for the counts below to
        // concern this case alone.
        results->setRowCount(0);
        completed.clear();
        const std::optional<search::Findings> returned = keyword_search->run_search();
        ASSERT_TRUE(returned.has_value());
        ASSERT_EQ(completed.size(), 1u);
        const search::Findings& found = completed[0];
        EXPECT_EQ(found.keyword, QStringLiteral("创业"));
        EXPECT_EQ(found.has_row(), c.has_row);
        EXPECT_EQ(row_count(), c.has_row ? 1 : 0);
        if (c.has_row) {
            EXPECT_EQ(row(0), QStringList({found.keyword, found.total, found.biz, found.verdict}));
        }
        EXPECT_EQ(found.opportunity, c.opportunity);
        EXPECT_EQ(found.total_count, c.total);
        EXPECT_EQ(found.biz_count, c.biz);
        EXPECT_EQ(found.similar, entries("列表框1"));
        EXPECT_EQ(found.exact, entries("列表框2"));
        EXPECT_EQ(found.regions, entries("列表框3"));
        EXPECT_EQ(found.volumes, entries("列表框4"));
        EXPECT_EQ(returned->verdict, found.verdict);
        EXPECT_EQ(returned->similar, found.similar);
    }
    // An empty keyword searches nothing and hands nothing on.
    completed.clear();
    type_keyword(QString());
    EXPECT_FALSE(keyword_search->run_search().has_value());
    EXPECT_TRUE(completed.empty());
}

TEST_F(KeywordSearchTest, NoOpportunityAddsARowSaysSoAndSkipsTheRelatedKeywords) {
    // statistics_reply takes biznum before totalnum, the reverse of the columns in the row: "10",
    // "9" is shown as 9, 10.
    service.reply(KeywordServiceStub::statistics, KeywordServiceStub::statistics_reply("10", "9"));
    search();
    EXPECT_EQ(row(0), QStringList({"创业", "9", "10", "没有商机"}));
    EXPECT_EQ(messages, QStringList({no_information}));
    EXPECT_TRUE(entries("列表框1").isEmpty());
    EXPECT_TRUE(entries("列表框2").isEmpty());
    EXPECT_EQ(entries("列表框3"), QStringList({"北京", "广东", "上海"}));
    const Requests requests = service.requests();
    // The two requests for related keywords are missing from the usual five, and the regions are
    // still asked for, second.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].first, KeywordServiceStub::regions);
}

TEST_F(KeywordSearchTest, ReplyWithoutBiznumSaysNothingFoundAndAddsNoRow) {
    // The field is absent, spelled with a capital, or the reply is empty; all three count as no
    // biznum, so the name is matched by case.
    for (const char* reply : {R"({"status":1})", R"({"Biznum":"50","totalnum":"100"})", ""}) {
        SCOPED_TRACE(reply);
        messages.clear();
        service.reply(KeywordServiceStub::statistics, reply);
        search();
        EXPECT_EQ(row_count(), 0);
        EXPECT_EQ(messages, QStringList({no_information}));
        EXPECT_TRUE(entries("列表框1").isEmpty());
        EXPECT_EQ(entries("列表框3").size(), 3);
    }
}

TEST_F(KeywordSearchTest, EmptyKeywordIsRefusedAndLeavesEverythingAsItWas) {
    search();
    // Forgetting the first search's requests lets the empty list below prove that the refused
    // search sent none.
    service.forget_requests();
    type_keyword(QString());
    search();
    EXPECT_EQ(messages, QStringList({enter_keyword}));
    EXPECT_TRUE(service.requests().empty());
    EXPECT_EQ(row_count(), 1);
    EXPECT_EQ(entries("列表框1").size(), 3);
}

TEST_F(KeywordSearchTest, KeywordOfSpacesIsSearched) {
    type_keyword(QStringLiteral(" "));
    search();
    ASSERT_FALSE(service.requests().empty());
    // A space is not an empty keyword, and it travels as %20, not as a plus sign.
    EXPECT_EQ(service.requests()[0].second, "word=%20");
}

TEST_F(KeywordSearchTest, RowsAccumulateOverSearchesOfTheSameKeyword) {
    search();
    search();
    ASSERT_EQ(row_count(), 2);
    EXPECT_EQ(row(0), row(1));
    // The table grows, but the lists are filled afresh: three entries after two searches, not six.
    EXPECT_EQ(entries("列表框1").size(), 3);
}

struct VerdictCase {
    const char* totalnum;
    const char* biznum;
    bool opportunity;
};

class VerdictTest : public KeywordSearchTest, public testing::WithParamInterface<VerdictCase> {};

// The ratio is totalnum divided by biznum. 9 / 10 fails and 10 / 11, about 0.909, passes, so the
// limit itself is not an opportunity.
TEST_P(VerdictTest, RatioOfTheTwoCountsDecides) {
    const VerdictCase& c = GetParam();
    service.reply(KeywordServiceStub::statistics, KeywordServiceStub::statistics_reply(c.biznum, c.totalnum));
    search();
    ASSERT_EQ(row_count(), 1);
    // The cells show the counts as the service wrote them: "12abc" is judged as 12 but displayed
    // whole.
    EXPECT_EQ(row(0)[1], QString::fromUtf8(c.totalnum));
    EXPECT_EQ(row(0)[2], QString::fromUtf8(c.biznum));
    EXPECT_EQ(row(0)[3], c.opportunity ? QStringLiteral("蕴含商机") : QStringLiteral("没有商机"));
    EXPECT_EQ(messages.size(), c.opportunity ? 0 : 1);
    EXPECT_EQ(entries("列表框1").isEmpty(), !c.opportunity);
}

// The division is in floating point, so a biznum of 0 is no error. 5 / 0 is infinity and passes; 0
// / 0 is not a number, which compares as false, and so gives no opportunity.
INSTANTIATE_TEST_SUITE_P(Cases, VerdictTest,
                         testing::Values(VerdictCase{"100", "50", true},   // ratio 2
                                         VerdictCase{"9", "10", false},    // exactly 0.9
                                         VerdictCase{"10", "11", true},    // 0.909
                                         VerdictCase{"5", "0", true},      // infinity
                                         VerdictCase{"0", "0", false},     // not a number
                                         VerdictCase{"-5", "0", false},    // minus infinity
                                         VerdictCase{"１２", "10", true},  // full-width digits: 12
                                         VerdictCase{"12abc", "10", true}, // digits up to the letters
                                         VerdictCase{"", "10", false},     // empty counts as 0
                                         VerdictCase{" +9", "10", false},  // atoi's space and sign
                                         VerdictCase{"９", "１０", false}));

// The address is taken first and the server stopped after, so the search has a well-formed host
// where nobody answers.
TEST(SearchWithoutNetwork, ShowsOneMessageNoRowAndEmptyLists) {
    KeywordServiceStub closed;
    const std::string host = closed.host();
    closed.server.stop();
    QLineEdit keyword(QStringLiteral("创业"));
    QTableWidget results(0, 4);
    QListWidget similar, exact, regions, volumes;
    // An entry left from before shows that a failed search still clears the lists.
    similar.addItem(QStringLiteral("旧"));
    QStringList messages;
    // The last member, the callback for completed searches, is left empty: a search has to run
    // without one.
    search::KeywordSearch search({{&keyword, &results, &similar, &exact, &regions, &volumes},
                                  host,
                                  [&messages](const QString& text) { messages << text; },
                                  {}});
    search.run_search();
    EXPECT_EQ(messages, QStringList({no_information}));
    EXPECT_EQ(results.rowCount(), 0);
    for (const QListWidget* list : {&similar, &exact, &regions, &volumes})
        EXPECT_EQ(list->count(), 0);
}

// The window's search holds the window's thread until its last reply is in, as it always has: no timer fires
// during it, and the rows and lists are there when it returns.
TEST_F(KeywordSearchTest, TheWindowsSearchBlocksItsThreadUntilTheLastReply) {
    // The delay gives the timer, due at once, ample time to fire if the search ran an event loop
    // while waiting.
    service.delay_replies(std::chrono::milliseconds(50));
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    search();
    EXPECT_FALSE(fired);
    EXPECT_EQ(service.requests().size(), 5u);
    EXPECT_EQ(row_count(), 1);
    EXPECT_EQ(entries("列表框4").size(), 3);
    // Shows that the timer was pending all along, and runs it while the captured flag still
    // exists.
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

} // namespace
