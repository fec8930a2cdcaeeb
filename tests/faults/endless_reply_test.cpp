/*
 * Feeds the window replies that never end and checks that a search or header task still finishes,
 * keeps what was shown before and works again after healing. Each test compares its outcome with a
 * healthy one or a fixed expectation.
 */
#include "fault_fixture.h"
#include "header_expectations.h"
#include "healthy_service.h"
#include "raw_replies.h"
#include "search_expectations.h"

#include <QTableWidget>

namespace {

// A server that streams without end, fast, so that no time limit ever fires; only the reply limit ends it.
class EndlessReplyTest : public FaultTest {
protected:
    // 4u << 20 is 4,194,304 bytes, which a fast stream reaches soon.
    const SmallReplyLimit limit{4u << 20};
};

TEST_F(EndlessReplyTest, SearchesEndAsForAnEmptyReplyAndTheNextSucceeds) {
    const SearchOutcome healthy = search();
    server.respond_with(raw::endless_reply("application/json;charset=UTF-8"));
    EXPECT_EQ(search(), nothing_found());
    server.respond_with(fault_after_statistics(raw::endless_reply("text/html")));
    EXPECT_EQ(search(), statistics_row_only());
    // One row from the healthy search and one from the statistics; the search that found nothing
    // added none.
    EXPECT_EQ(control<QTableWidget>("超级列表框1")->rowCount(), 2) << "the earlier rows stay";

    heal();
    EXPECT_EQ(search(), healthy);
    expect_window_usable_and_clearable();
}

TEST_F(EndlessReplyTest, TheHeaderTaskLeavesLinksAndPicturesAsTheyWere) {
    server.respond_with(raw::endless_reply("text/html"));
    EXPECT_EQ(run_header_task(), header_unchanged());
    expect_header_laid_out();

    heal();
    EXPECT_EQ(run_header_task(), standin_header(site_url()));
    server.respond_with(raw::endless_reply("image/gif"));
    EXPECT_EQ(run_header_task(), standin_header(site_url())) << "what the last run showed stays";
    expect_window_usable_and_clearable();
}

} // namespace
