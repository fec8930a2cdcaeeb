#include "fault_fixture.h"
#include "header_expectations.h"
#include "process_usage.h"
#include "raw_replies.h"
#include "search_expectations.h"

namespace {

constexpr std::size_t fifty_megabytes = 50u << 20;
// Well under one copy of the body: more would mean the window or the web layer kept one.
constexpr std::size_t allowed_growth_kilobytes = 16 * 1024;

// Every reply is 50 MB of blanks with the real content at its very end, so that only a body read to its end
// gives the expected result.
TEST_F(FaultTest, FiftyMegabyteRepliesAreReadToTheEndAndTheirMemoryIsGivenBack) {
    map_large_blocks_apart();
    const SearchOutcome healthy = search();
    run_header_task();
    return_free_memory();
    const std::size_t before = resident_kilobytes();
    {
        const std::string filler(fifty_megabytes, ' ');
        server.respond_with(raw::answer(raw::reply("application/json;charset=UTF-8", filler + record_utf8())));
        EXPECT_EQ(search(), record_outcome());
        server.respond_with(raw::answer(raw::reply("text/html", filler + software_page(software_entries(1, 5)))));
        HeaderOutcome expected = software_entries_outcome();
        expected.design_pictures = false; // the status pictures of the first run stay: 50 MB of text is none
        EXPECT_EQ(run_header_task(), expected);
    }
    heal(); // the server lets go of its copy
    EXPECT_EQ(search(), healthy);
    return_free_memory();
    if (!memory_is_instrumented) {
        EXPECT_LT(resident_kilobytes(), before + allowed_growth_kilobytes);
    }
    expect_window_usable_and_clearable();
}

} // namespace
