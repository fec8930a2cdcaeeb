#include "fault_fixture.h"
#include "gzip.h"
#include "header_expectations.h"
#include "raw_replies.h"
#include "search_expectations.h"
#include "widgets/hyperlink_box.h"

#include <QTest>

#include <functional>
#include <optional>

namespace {

using Ending = RawServer::Answer::Ending;

constexpr const char* gbk_html = "text/html; charset=gbk";

// Every request of the task, the two status pictures and the page, meets the same fault.
struct HeaderFault {
    std::string name;
    std::function<RawServer::Responder()> fault;
    std::function<HeaderOutcome()> expected;
    bool silent = false; // the case is about a server that never answers, so its calls get short time limits
};

// Names the case in test listings, instead of its bytes.
void PrintTo(const HeaderFault& fault, std::ostream* out) {
    *out << fault.name;
}

// The page stops behind its fourth entry, short of its announced length, with a reset; four entries are enough
// to show three.
RawServer::Responder page_cut_short() {
    const std::string whole = software_page(software_entries(1, 5));
    const std::string partial = software_page_start() + software_entries(1, 4);
    return raw::answer(raw::short_reply(gbk_html, partial, whole.size()), Ending::reset);
}

RawServer::Responder page(std::string body, std::string extra_headers = {}) {
    return raw::answer(raw::reply(gbk_html, body, extra_headers));
}

std::vector<HeaderFault> header_faults() {
    const std::string nul(1, '\0');
    return {
        {"NeverAnswers", raw::never_answer, header_unchanged, true},
        {"ResetBeforeReply", raw::reset_before_reply, header_unchanged},
        {"RedirectLoop", raw::redirect_loop, header_unchanged},
        {"ResetMidBody", page_cut_short, software_entries_outcome},
        // Cut at the zero byte, the page holds three entries, and three are not enough to show any.
        {"NulBytesCutThePage",
         [nul] { return page(software_page(software_entries(1, 3) + nul + software_entries(4, 5))); },
         header_unchanged},
        {"HeaderBlockOver5000Bytes",
         [] { return page(software_page(software_entries(1, 5)), "X-Padding: " + std::string(8000, 'p') + "\r\n"); },
         software_entries_outcome},
        {"GzipBodyUnaskedFor",
         [] { return page(gzip(software_page(software_entries(1, 5))), "Content-Encoding: gzip\r\n"); },
         header_unchanged},
    };
}

class HeaderFaultTest : public FaultTest, public testing::WithParamInterface<HeaderFault> {};

TEST_P(HeaderFaultTest, EndsInItsResultLaysOutTheHeaderAndLeavesTheWindowWorking) {
    std::optional<ShortTransferLimits> limits;
    if (GetParam().silent)
        limits.emplace();
    server.respond_with(GetParam().fault());
    EXPECT_EQ(run_header_task(), GetParam().expected());
    limits.reset();
    expect_header_laid_out();

    heal();
    EXPECT_EQ(search().rows, std::vector<QStringList>{healthy_row()});
    EXPECT_EQ(run_header_task(), standin_header(site_url()));
    expect_window_usable_and_clearable();
}

INSTANTIATE_TEST_SUITE_P(Faults, HeaderFaultTest, testing::ValuesIn(header_faults()),
                         [](const testing::TestParamInfo<HeaderFault>& info) { return info.param.name; });

TEST_F(FaultTest, RefusedConnectionsLeaveTheHeaderAsDesignedButLaidOut) {
    server.refuse_connections();
    EXPECT_EQ(run_header_task(), header_unchanged());
    expect_header_laid_out();
    heal();
    EXPECT_EQ(run_header_task(), standin_header(site_url()));
}

// Invalid pairs and a lead byte with nothing behind it end the page; the entries around them still show.
TEST_F(FaultTest, InvalidGbkInAPageStillShowsItsLinks) {
    const std::string bad_title = "\xC0\xEE\x81\x7F\xFF\xFF\xCB\xC4"; // 李, two invalid pairs, 四
    const std::string bad_entry = R"(<h3><a target="_blank" href="http://site/bad"">)" + bad_title + "</a></h3>";
    server.respond_with(page(software_page(software_entries(1, 1) + bad_entry + software_entries(3, 5)) + "\xB4"));
    const HeaderOutcome outcome = run_header_task();
    EXPECT_EQ(outcome.addresses, QStringList({"http://site/1", "http://site/bad", "http://site/3"}));
    EXPECT_EQ(outcome.captions[0], software_entries_outcome().captions[0]);
    EXPECT_TRUE(outcome.captions[1].startsWith(QStringLiteral("李"))) << outcome.captions[1].toStdString();
    EXPECT_TRUE(outcome.captions[1].endsWith(QStringLiteral("四"))) << outcome.captions[1].toStdString();
    EXPECT_EQ(control<widgets::HyperlinkBox>("超级链接框_广告2")->width(), 6 * static_cast<int>(bad_title.size()));
    EXPECT_EQ(outcome.captions[2], software_entries_outcome().captions[2]);
    expect_header_laid_out();
}

// Addresses from a downloaded page must never start a local program or run a script, whatever their spelling.
TEST_F(FaultTest, PageLinksToFilesOrScriptsAreShownButOpenNothing) {
    const char* const unsafe[][3] = {
        {"file:///etc/passwd", "javascript:alert(1)", "FILE:///bin/sh"},
        {"JavaScript:alert(document.cookie)", "file:relative/path", "vbscript:msgbox(1)"},
    };
    for (const auto& addresses : unsafe) {
        std::string entries;
        for (const char* address : addresses)
            entries += R"(<h3><a target="_blank" href=")" + std::string(address) + R"("">Link</a></h3>)";
        server.respond_with(page(software_page(entries + software_entries(4, 5))));
        const HeaderOutcome outcome = run_header_task();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(addresses[i]);
            EXPECT_EQ(outcome.captions[i], QStringLiteral("Link"));
            EXPECT_EQ(outcome.addresses[i], QString::fromUtf8(addresses[i]));
            QTest::mouseClick(control<widgets::HyperlinkBox>(("超级链接框_广告" + std::to_string(i + 1)).c_str()),
                              Qt::LeftButton);
        }
    }
    EXPECT_TRUE(opened.empty());
    QTest::mouseClick(control<widgets::HyperlinkBox>("超级链接框_广告4"), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1u) << "the [更多] link still opens its web address";
}

} // namespace
