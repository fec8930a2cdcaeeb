#include "fault_fixture.h"
#include "gzip.h"
#include "healthy_service.h"
#include "raw_replies.h"
#include "replies/keyword_service_paths.h"
#include "search_expectations.h"

#include <QTableWidget>

#include <functional>

namespace {

using Ending = RawServer::Answer::Ending;

constexpr const char* utf8_json = "application/json;charset=UTF-8";

struct SearchFault {
    std::string name;
    std::function<RawServer::Responder()> fault;
    std::function<SearchOutcome()> expected;
};

// Names the case in test listings, instead of its bytes.
void PrintTo(const SearchFault& fault, std::ostream* out) {
    *out << fault.name;
}

// Faults that lose a reply altogether, each once on every query and once on all but the statistics query.
std::vector<SearchFault> lost_replies() {
    const std::pair<const char*, std::function<RawServer::Responder()>> faults[] = {
        {"ResetBeforeReply", raw::reset_before_reply},
        {"RedirectLoop", raw::redirect_loop},
    };
    std::vector<SearchFault> cases;
    for (const auto& [name, fault] : faults) {
        cases.push_back({name, fault, nothing_found});
        cases.push_back({std::string(name) + "AfterStatistics",
                         [lose = fault] { return fault_after_statistics(lose()); }, statistics_row_only});
    }
    return cases;
}

// A reply that stops short of its announced length with a reset; what came before it is kept.
RawServer::Responder cut_short() {
    const std::string partial = record_utf8() + " ";
    return raw::answer(raw::short_reply(utf8_json, partial, partial.size() + 1000), Ending::reset);
}

std::string padding_headers(std::size_t total) {
    std::string lines;
    for (int i = 0; lines.size() < total; ++i)
        lines += "X-Padding-" + std::to_string(i) + ": " + std::string(500, 'p') + "\r\n";
    return lines;
}

// Replies that arrive damaged, but still hold the record that every query reads its results from.
std::vector<SearchFault> damaged_replies() {
    const std::string nul(1, '\0');
    return {
        {"ResetMidBody", cut_short, record_outcome},
        {"NulBytesCutTheReply",
         [nul] { return raw::answer(raw::reply(utf8_json, record_utf8() + nul + R"(,"x":"戊己 777"})")); },
         record_outcome},
        {"InvalidUtf8", [] { return raw::answer(raw::reply(utf8_json, record_utf8("\xFF\xC0\xAF\xE5\x88") + "\xE5")); },
         record_outcome},
        {"InvalidGbkAndALeadByteAtTheEnd",
         [] {
             const std::string body = record_gbk("\x81\x7F\xFF\xFF") + "\xB4";
             return raw::answer(raw::reply("application/json;charset=GBK", body));
         },
         record_outcome},
        // The block does not fit the header buffer, so its charset goes unseen and the GBK body stays as it is.
        {"HeaderBlockOver5000Bytes",
         [] { return raw::answer(raw::reply(utf8_json, record_gbk(), padding_headers(8000))); }, record_outcome},
    };
}

std::vector<SearchFault> search_faults() {
    std::vector<SearchFault> cases = lost_replies();
    for (SearchFault& c : damaged_replies())
        cases.push_back(std::move(c));
    return cases;
}

class SearchFaultTest : public FaultTest, public testing::WithParamInterface<SearchFault> {};

TEST_P(SearchFaultTest, EndsInItsResultKeepsEarlierRowsAndTheNextSearchSucceeds) {
    const SearchOutcome healthy = search();
    ASSERT_EQ(healthy.rows, std::vector<QStringList>{healthy_row()});
    ASSERT_TRUE(healthy.messages.isEmpty());

    server.respond_with(GetParam().fault());
    EXPECT_EQ(search(), GetParam().expected());
    EXPECT_EQ(control<QTableWidget>("超级列表框1")->item(0, 3)->text(), healthy_row()[3]) << "the earlier row";

    heal();
    EXPECT_EQ(search(), healthy);
    expect_window_usable_and_clearable();
}

INSTANTIATE_TEST_SUITE_P(Faults, SearchFaultTest, testing::ValuesIn(search_faults()),
                         [](const testing::TestParamInfo<SearchFault>& info) { return info.param.name; });

// Only the statistics query meets the silent server: libcurl averages the speed over several seconds, so each
// stalled post takes some seconds longer than the shortened limit.
TEST_F(FaultTest, StatisticsQueryThatNeverAnswersIsGivenUpAndTheSearchGoesOn) {
    const SearchOutcome healthy = search();
    const ShortTransferLimits limits;
    server.respond_with(fault_only_on(search::statistics_path, raw::never_answer(), site_url()));
    SearchOutcome expected = nothing_found();
    expected.regions = healthy.regions;
    expected.volumes = healthy.volumes;
    EXPECT_EQ(search(), expected);
    heal();
    EXPECT_EQ(search(), healthy);
    expect_window_usable_and_clearable();
}

TEST_F(FaultTest, RefusedConnectionsEndTheSearchInNothingFound) {
    server.refuse_connections();
    EXPECT_EQ(search(), nothing_found());
    heal();
    EXPECT_EQ(search().rows, std::vector<QStringList>{healthy_row()});
    expect_window_usable_and_clearable();
}

// Without Accept-Encoding the client takes the body as it comes: compressed bytes, in which no biznum stands.
TEST_F(FaultTest, GzipBodyUnaskedForIsTakenAsItComes) {
    const std::string packed = gzip(record_utf8());
    server.respond_with(raw::answer(raw::reply(utf8_json, packed, "Content-Encoding: gzip\r\n")));
    const SearchOutcome outcome = search();
    EXPECT_EQ(outcome.messages, nothing_found().messages);
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_TRUE(outcome.similar.isEmpty());
    EXPECT_TRUE(outcome.exact.isEmpty());
    for (const RawServer::Request& request : server.requests())
        EXPECT_EQ(request.head.find("Accept-Encoding"), std::string::npos) << request.head;

    heal();
    EXPECT_EQ(search().rows, std::vector<QStringList>{healthy_row()});
    expect_window_usable_and_clearable();
}

} // namespace
