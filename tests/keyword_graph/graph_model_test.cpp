/*
 * Checks how mined or searched keywords become a graph, and how the graph becomes a picture with
 * sizes, colours, tips, table rows and a lookup by position. Most tests start from small_run,
 * whose order fixes the node indexes they use: 创业 0, 加盟 1, 创业项目 2, 加盟店 3, 加盟费 4. Each node has at
 * most one parent, which must come before it, so the lines form trees under the seeds. Other
 * keywords that list it are only noted on the node.
 */
#include "keyword_graph/graph_model.h"
#include "keyword_graph/graph_picture.h"

#include <gtest/gtest.h>

namespace {

using keyword_graph::FoundIn;
using keyword_graph::KeywordGraph;
using keyword_graph::Verdict;

// Keeps numbers, their texts and the verdict in agreement. The second count is half the total,
// rounded down: 100 gives the 50 that a tip shows later, and 5 gives 2.
search::Findings found(const QString& keyword, int total, bool opportunity, QStringList similar = {},
                       QStringList exact = {}) {
    search::Findings findings;
    findings.keyword = keyword;
    findings.total_count = total;
    findings.biz_count = total / 2;
    findings.total = QString::number(total);
    findings.biz = QString::number(total / 2);
    findings.opportunity = opportunity;
    findings.verdict = search::verdict_text(opportunity);
    findings.similar = std::move(similar);
    findings.exact = std::move(exact);
    return findings;
}

// Level 0 with an empty source makes a seed; other levels name the keyword whose lists led here.
collect::MinedKeyword mined(search::Findings findings, int level, const QString& source) {
    return {std::move(findings), level, source};
}

// Two seeds of a run of two levels. 创业 lists itself and the other seed 加盟, 创业项目 in both its lists and 加盟店,
// which 加盟 lists too; 加盟 lists 创业 back. 加盟费 is a keyword the service knew nothing of.
std::vector<collect::MinedKeyword> small_run() {
    // Only the keyword is set, which must read as no data. That differs from 加盟店, which was
    // searched and has a count of 0, and so gets the verdict of no opportunity.
    search::Findings unknown;
    unknown.keyword = QStringLiteral("加盟费");
    return {
        mined(found(QStringLiteral("创业"), 900, true,
                    {QStringLiteral("创业项目"), QStringLiteral("加盟"), QStringLiteral("创业")},
                    {QStringLiteral("创业项目"), QStringLiteral("加盟店")}),
              0, QString()),
        mined(found(QStringLiteral("加盟"), 400, false,
                    {QStringLiteral("创业"), QStringLiteral("加盟店"), QStringLiteral("加盟费")}),
              0, QString()),
        mined(found(QStringLiteral("创业项目"), 100, true), 1, QStringLiteral("创业")),
        mined(found(QStringLiteral("加盟店"), 0, false), 1, QStringLiteral("创业")),
        mined(unknown, 1, QStringLiteral("加盟")),
    };
}

// The -1 for a missing keyword equals the parent of a seed, so looking up an empty source name
// gives just what a seed's parent should be.
int node_of(const KeywordGraph& graph, const QString& keyword) {
    for (std::size_t node = 0; node < graph.nodes.size(); ++node)
        if (graph.nodes[node].keyword == keyword)
            return static_cast<int>(node);
    return -1;
}

TEST(MiningGraphTest, EachKeywordIsJoinedToItsSourceByTheListItCameFrom) {
    const KeywordGraph graph = keyword_graph::mining_graph(small_run());
    ASSERT_EQ(graph.nodes.size(), 5u);
    EXPECT_EQ(graph.seeds(), 2);
    struct Expected {
        QString keyword;
        QString parent;
        FoundIn found_in;
        int level;
        Verdict verdict;
    };
    // 加盟店 counts as exact because its source 创业 has it in the exact list. 加盟 has it among the
    // similar ones, but that is not its source and adds only to also_listed_by.
    const Expected expected[] = {
        {QStringLiteral("创业"), QString(), FoundIn::nothing, 0, Verdict::opportunity},
        {QStringLiteral("加盟"), QString(), FoundIn::nothing, 0, Verdict::none},
        {QStringLiteral("创业项目"), QStringLiteral("创业"), FoundIn::both, 1, Verdict::opportunity},
        {QStringLiteral("加盟店"), QStringLiteral("创业"), FoundIn::exact, 1, Verdict::none},
        {QStringLiteral("加盟费"), QStringLiteral("加盟"), FoundIn::similar, 1, Verdict::unknown},
    };
    for (const Expected& want : expected) {
        SCOPED_TRACE(want.keyword.toStdString());
        const int node = node_of(graph, want.keyword);
        ASSERT_GE(node, 0);
        const keyword_graph::GraphNode& got = graph.nodes[static_cast<std::size_t>(node)];
        EXPECT_EQ(got.parent, node_of(graph, want.parent));
        EXPECT_EQ(got.found_in, want.found_in);
        EXPECT_EQ(got.level, want.level);
        EXPECT_EQ(got.verdict, want.verdict);
        // The address within the array gives the position, so the expected entries must stay in
        // the order of small_run.
        EXPECT_EQ(node, &want - expected); // the run's keywords in the order searched, none left out
    }
    EXPECT_EQ(graph.children[0], std::vector<int>({2, 3}));
    // 加盟店 is listed by 加盟 too, and the seeds by each other; 创业 listing itself is no other source.
    EXPECT_EQ(graph.nodes[3].also_listed_by, QStringList({QStringLiteral("加盟")}));
    EXPECT_EQ(graph.nodes[0].also_listed_by, QStringList({QStringLiteral("加盟")}));
    EXPECT_EQ(graph.nodes[1].also_listed_by, QStringList({QStringLiteral("创业")}));
    EXPECT_TRUE(graph.nodes[2].also_listed_by.isEmpty()); // in both of its source's lists, one line
    EXPECT_EQ(graph.children[1], std::vector<int>({4}));
    EXPECT_EQ(keyword_graph::verdict_text(graph.nodes[4]), QStringLiteral("无数据"));
}

// A kept run read back may hold what a run never writes: a keyword twice, a source that is the keyword itself, a
// source searched later or never. None of it may make a cycle or a node twice.
TEST(MiningGraphTest, SourcesThatCouldMakeACycleMakeSeedsInstead) {
    // 自己 names itself and 先到 names a keyword searched after it, so both become seeds, four with
    // the first two. 后到 names 先到, which is already there, and stays its child. The second 创业项目 is
    // dropped, so 5 + 4 entries give 8 nodes.
    std::vector<collect::MinedKeyword> run = small_run();
    run.push_back(mined(found(QStringLiteral("自己"), 5, false), 1, QStringLiteral("自己")));
    run.push_back(mined(found(QStringLiteral("先到"), 5, false), 1, QStringLiteral("后到")));
    run.push_back(mined(found(QStringLiteral("后到"), 5, false), 1, QStringLiteral("先到")));
    run.push_back(mined(found(QStringLiteral("创业项目"), 7, false), 2, QStringLiteral("加盟店")));
    const KeywordGraph graph = keyword_graph::mining_graph(run);
    ASSERT_EQ(graph.nodes.size(), 8u);
    EXPECT_EQ(graph.nodes[static_cast<std::size_t>(node_of(graph, QStringLiteral("自己")))].parent, -1);
    EXPECT_EQ(graph.nodes[static_cast<std::size_t>(node_of(graph, QStringLiteral("先到")))].parent, -1);
    const keyword_graph::GraphNode& later =
        graph.nodes[static_cast<std::size_t>(node_of(graph, QStringLiteral("后到")))];
    EXPECT_EQ(later.parent, node_of(graph, QStringLiteral("先到")));
    EXPECT_EQ(later.found_in, FoundIn::nothing); // its source's lists do not name it
    EXPECT_EQ(graph.nodes[2].total, 100);        // 创业项目 as first searched
    EXPECT_EQ(graph.seeds(), 4);
    // A parent's index is below its child's, so going from parent to parent must end at -1 and
    // cannot run in a circle.
    for (std::size_t node = 0; node < graph.nodes.size(); ++node)
        EXPECT_LT(graph.nodes[node].parent, static_cast<int>(node));
}

TEST(SearchGraphTest, AKeywordsListsAreItsLeavesEachOnce) {
    // The centre lists itself, which makes no leaf, and has 加盟 in both lists, which makes one leaf
    // marked both. Leaves follow the similar list first and then what the exact list adds: 创业项目,
    // 加盟, 开店.
    const search::Findings centre = found(QStringLiteral("创业"), 900, true,
                                          {QStringLiteral("创业项目"), QStringLiteral("创业"), QStringLiteral("加盟")},
                                          {QStringLiteral("加盟"), QStringLiteral("开店")});
    // Findings already at hand for a leaf fill in its figures, here only for 开店. The other leaves
    // count as not searched, which reads differently from a search that found no data.
    const KeywordGraph graph = keyword_graph::search_graph(centre, {found(QStringLiteral("开店"), 30, true)});
    ASSERT_EQ(graph.nodes.size(), 4u);
    EXPECT_EQ(graph.seeds(), 1);
    EXPECT_EQ(graph.children[0], std::vector<int>({1, 2, 3}));
    EXPECT_EQ(graph.nodes[1].found_in, FoundIn::similar);
    EXPECT_EQ(graph.nodes[2].found_in, FoundIn::both);
    EXPECT_EQ(graph.nodes[3].found_in, FoundIn::exact);
    EXPECT_EQ(graph.nodes[3].total, 30);
    EXPECT_EQ(graph.nodes[3].verdict, Verdict::opportunity);
    EXPECT_EQ(keyword_graph::verdict_text(graph.nodes[1]), QStringLiteral("未搜索"));
    EXPECT_FALSE(graph.nodes[1].searched);
    EXPECT_TRUE(graph.nodes[3].searched);
}

TEST(GraphPictureTest, AreaFollowsTheQueryCountAboveTheLeastSize) {
    using keyword_graph::node_radius;
    EXPECT_DOUBLE_EQ(node_radius(400, 400), keyword_graph::largest_radius);
    // The radius goes with the square root of the share: 100 of 400 is a quarter, whose root is
    // one half.
    EXPECT_DOUBLE_EQ(node_radius(100, 400), keyword_graph::largest_radius / 2); // a quarter of the area
    EXPECT_DOUBLE_EQ(node_radius(0, 400), keyword_graph::least_radius);
    // One in a million would come to a thousandth of the largest radius, so the least radius takes
    // over. The next case has a largest count of 0 and must give the least radius too, though no
    // share can be worked out.
    EXPECT_DOUBLE_EQ(node_radius(1, 1000000), keyword_graph::least_radius);
    EXPECT_DOUBLE_EQ(node_radius(0, 0), keyword_graph::least_radius);
}

TEST(GraphPictureTest, TheLargestNodesAndTheSeedsAreLabelledAndEveryNodeTellsItsFigures) {
    const keyword_graph::GraphPicture picture =
        keyword_graph::graph_picture(keyword_graph::mining_graph(small_run()), QStringLiteral("挖掘"));
    ASSERT_EQ(picture.nodes.size(), 5u);
    // Rank 0 is the node with the highest count: 创业 with 900, then 加盟 with 400.
    EXPECT_EQ(picture.nodes[0].size_rank, 0);
    EXPECT_EQ(picture.nodes[1].size_rank, 1);
    EXPECT_EQ(picture.nodes[2].fill, keyword_graph::verdict_colour(Verdict::opportunity));
    EXPECT_EQ(picture.nodes[4].fill, keyword_graph::verdict_colour(Verdict::unknown));
    EXPECT_EQ(picture.nodes[2].tip, QStringLiteral("创业项目\n昨日查询数量：100\n明确需求数量：50\n蕴含商机\n"
                                                   "第 1 层，「创业」的类似+精确关键字"));
    // Five nodes less two seeds leave three edges, one from each other node to its parent. Being
    // listed by a further keyword adds text to the tip and the table row, but no edge.
    EXPECT_EQ(picture.edges.size(), 3u);
    const QList<QStringList> rows = keyword_graph::graph_rows(picture.graph);
    EXPECT_EQ(rows.at(3), QStringList({QStringLiteral("加盟店"), QStringLiteral("1"), QStringLiteral("创业"),
                                       QStringLiteral("精确"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("没有商机"), QStringLiteral("加盟")}));
    EXPECT_TRUE(picture.nodes[3].tip.endsWith(QStringLiteral("\n也被 1 个关键字列出：加盟")))
        << picture.nodes[3].tip.toStdString();
    // A node's centre finds its index. The corner of the bounds lies outside the round nodes, so
    // nothing is found there.
    EXPECT_EQ(keyword_graph::node_at(picture, picture.nodes[3].centre), 3u);
    EXPECT_EQ(keyword_graph::node_at(picture, picture.bounds.topLeft()), std::nullopt);
}

} // namespace
