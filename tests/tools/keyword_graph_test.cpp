#include "keyword_graph.h"

#include "keyword_statistics.h"
#include "local_server.h"
#include "province_ranking.h"
#include "related_keywords.h"
#include "reply_runs.h"
#include "standin_routes.h"

#include "replies/keyword_service_paths.h"
#include "replies/statistics_reply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

using standin::GraphKeyword;

// A missing keyword is recorded as a failed expectation and yields a default node. That node is
// static, so the returned reference stays valid after the call.
const GraphKeyword& in_graph(const std::string& keyword) {
    const GraphKeyword* found = standin::graph_keyword(keyword);
    EXPECT_NE(found, nullptr) << keyword;
    static const GraphKeyword outside;
    return found ? *found : outside;
}

bool lists(const std::vector<std::string>& list, const std::string& keyword) {
    return std::find(list.begin(), list.end(), keyword) != list.end();
}

// The client's verdict on a statistics reply: nothing without biznum, else whether it holds an opportunity.
std::optional<bool> client_verdict(std::string_view reply) {
    const auto statistics = search::read_keyword_statistics(reply);
    if (!statistics)
        return std::nullopt;
    // Both counts arrive as text and are converted before the client's rule compares them.
    return search::holds_opportunity(search::count_from_text(statistics->totalnum),
                                     search::count_from_text(statistics->biznum));
}

TEST(KeywordGraph, GrowsFourLevelsBelowItsSeedsAndListsOnlyItsOwnKeywords) {
    const auto& graph = standin::keyword_graph();
    EXPECT_GE(graph.size(), 300u);
    EXPECT_LE(graph.size(), 500u);
    // Fatal on failure, since front() on an empty seed list would be undefined.
    ASSERT_GE(standin::graph_seeds().size(), 3u);
    EXPECT_EQ(standin::graph_seeds().front(), standin::opportunity_keyword);
    for (const std::string& seed : standin::graph_seeds())
        EXPECT_EQ(in_graph(seed).level, 0) << seed;
    std::map<int, int> per_level;
    for (const auto& [keyword, node] : graph) {
        ++per_level[node.level];
        // The client finds list entries as runs of ideographs: a keyword must be one run.
        EXPECT_EQ(ideograph_runs(keyword), std::vector<std::string>{keyword});
        // An exact keyword contains its parent's text and lies one level deeper, so exact lists
        // alone can never form a cycle. Similar keywords need only exist in the graph, which
        // leaves them free to lead sideways or back up.
        for (const std::string& exact : node.exact) {
            EXPECT_NE(exact.find(keyword), std::string::npos) << exact;
            EXPECT_EQ(in_graph(exact).level, node.level + 1) << exact;
        }
        for (const std::string& similar : node.similar)
            EXPECT_NE(standin::graph_keyword(similar), nullptr) << similar;
        EXPECT_LE(node.similar.size(), 15u) << keyword;
        EXPECT_LE(node.exact.size(), 10u) << keyword;
    }
    // The map is ordered by level, so its last key is the deepest level found.
    EXPECT_EQ(per_level.rbegin()->first, 4);
    // Indexing the map adds a 0 for a level that has no keyword, so a hole in the middle fails
    // here too.
    for (int level = 0; level <= 4; ++level)
        EXPECT_GT(per_level[level], 0) << level;
}

TEST(KeywordGraph, HasCyclesBetweenNeighboursAndBackToTheSeeds) {
    const std::string& seed = standin::graph_seeds().front();
    const std::string& child = in_graph(seed).exact.front();
    EXPECT_TRUE(lists(in_graph(child).similar, seed)) << child;
    const std::string& next_seed = in_graph(seed).similar.at(1);
    EXPECT_EQ(in_graph(next_seed).level, 0);
    EXPECT_TRUE(lists(in_graph(next_seed).similar, seed));

    // Counts keywords, not links: any_of adds 1 however many seeds a level 4 keyword lists.
    int deep_keywords_listing_a_seed = 0;
    for (const auto& [keyword, node] : standin::keyword_graph())
        if (node.level == 4 && node.opportunity)
            deep_keywords_listing_a_seed += std::any_of(node.similar.begin(), node.similar.end(),
                                                        [](const auto& k) { return in_graph(k).level == 0; });
    EXPECT_GT(deep_keywords_listing_a_seed, 10);
}

// The client searches the lists of a keyword with an opportunity only: every keyword with lists holds one, and
// the statistics reply gives each keyword the graph's verdict.
TEST(KeywordGraph, RepliesGiveTheGraphsVerdictsWithBothOutcomesAndUnknownKeywords) {
    // An optional can be a map key, with nullopt a key of its own, so the three outcomes are
    // counted apart.
    std::map<std::optional<bool>, int> verdicts;
    for (const auto& [keyword, node] : standin::keyword_graph()) {
        const std::optional<bool> verdict = client_verdict(standin::statistics_reply(keyword));
        ++verdicts[verdict];
        // A keyword not known must give no verdict at all, whatever its opportunity flag says; a
        // verdict of false would be a different answer.
        EXPECT_EQ(verdict, node.known ? std::optional<bool>(node.opportunity) : std::nullopt) << keyword;
        // This holds in one direction: a keyword with lists must be an opportunity, while an
        // opportunity with empty lists would pass.
        if (!node.similar.empty() || !node.exact.empty()) {
            EXPECT_TRUE(node.opportunity) << keyword;
        }
        EXPECT_EQ(standin::similar_keywords(keyword), node.similar) << keyword;
        EXPECT_EQ(standin::exact_keywords(keyword), node.exact) << keyword;
        if (!node.known) {
            EXPECT_TRUE(standin::province_ranking(keyword).empty()) << keyword;
        }
    }
    EXPECT_GE(verdicts[true], 100);
    EXPECT_GE(verdicts[false], 100);
    EXPECT_GE(verdicts[std::nullopt], 3);
}

// Replies do not depend on a keyword being in the graph: 手机 is outside it and still gets at least
// eight similar keywords.
TEST(KeywordGraph, KeywordsOutsideItKeepTheirMadeUpReplies) {
    const std::string_view outside[] = {standin::no_opportunity_keyword, standin::no_result_keyword, "手机", "关键字7"};
    for (std::string_view keyword : outside)
        EXPECT_EQ(standin::graph_keyword(keyword), nullptr) << keyword;
    EXPECT_EQ(client_verdict(standin::statistics_reply(standin::no_opportunity_keyword)), false);
    EXPECT_GE(standin::similar_keywords("手机").size(), 8u);
}

// Escapes each byte, plain ASCII included, so no character needs a special case: 手 is E6 89 8B in
// UTF-8 and becomes %E6%89%8B. The loop variable is unsigned because a negative char would give a
// negative index into the digits.
std::string form_encoded(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char byte : text)
        encoded += {'%', hex[byte >> 4], hex[byte & 0xF]};
    return encoded;
}

class KeywordGraphRoutes : public ::testing::Test {
protected:
    // Routes are added before the server starts, and the port is read after it has started.
    void SetUp() override {
        standin::add_routes(server.http, "http://127.0.0.1:1", 7);
        server.start();
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
        // Mining sends hundreds of small requests one after another. Keeping the connection open
        // saves a connect for each, and no-delay keeps small packets from being held back.
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
    }

    // A failed request is recorded and gives an empty body, so the caller goes on instead of
    // reading a null reply.
    std::string post(std::string_view path, const std::string& keyword) {
        const auto reply =
            client->Post(std::string(path), "word=" + form_encoded(keyword), "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply && reply->status == 200) << path << " " << keyword;
        return reply ? reply->body : std::string();
    }

    LocalServer server;
    std::unique_ptr<httplib::Client> client;
};

// Long-tail mining as the client would do it over HTTP: search a keyword, and on an opportunity queue the
// keywords of its two lists, breadth first, each once.
TEST_F(KeywordGraphRoutes, MiningFromASeedReachesTheWholeGraphWithinFourLevels) {
    // Holds the distance from the seed and serves as the set of keywords already queued.
    std::map<std::string, int> depth{{standin::graph_seeds().front(), 0}};
    std::deque<std::string> queue{standin::graph_seeds().front()};
    int unknown = 0;
    while (!queue.empty()) {
        const std::string keyword = queue.front();
        queue.pop_front();
        const std::optional<bool> verdict = client_verdict(post(search::statistics_path, keyword));
        unknown += verdict ? 0 : 1;
        // No verdict and a verdict of false both end the path here; unknown counts the first kind
        // alone.
        if (!verdict.value_or(false))
            continue;
        std::vector<std::string> found = ideograph_runs(post(search::similar_keywords_path, keyword));
        EXPECT_EQ(found, in_graph(keyword).similar) << keyword;
        // The title is itself a run of ideographs and comes first. The assertion keeps the erase
        // from running on an empty list.
        auto exact = ideograph_runs(post(search::exact_keywords_path, keyword));
        ASSERT_FALSE(exact.empty());
        exact.erase(exact.begin()); // the reply's title
        EXPECT_EQ(exact, in_graph(keyword).exact) << keyword;
        found.insert(found.end(), exact.begin(), exact.end());
        // emplace succeeds for a new keyword alone, which ends the cycles. As the search is
        // breadth first, the first distance stored is also the shortest.
        for (const std::string& next : found)
            if (depth.emplace(next, depth[keyword] + 1).second)
                queue.push_back(next);
    }
    // The lists were compared with the graph's along the way, so equal sizes mean that no keyword
    // is out of reach of this seed.
    EXPECT_EQ(depth.size(), standin::keyword_graph().size());
    EXPECT_GE(
        std::max_element(depth.begin(), depth.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->second,
        4);
    EXPECT_GE(unknown, 3);
}

} // namespace
