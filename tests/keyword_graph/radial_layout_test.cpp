/*
 * Checks the radial layout by its geometry and not by stored coordinates: each test builds a
 * graph, picks a radius for every node and hands both to one checker, which lays the graph out and
 * tests the whole result. Small graphs come from a list of parents, large ones from a generated
 * run. The overlap search is kept apart from the checker because it needs a grid of its own to
 * stay fast. Node numbers index the graph, the radii and the layout alike, so the three must have
 * the same length and order.
 */
#include "generated_run.h"
#include "keyword_graph/graph_picture.h"
#include "keyword_graph/radial_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

using keyword_graph::KeywordGraph;
using keyword_graph::RadialLayout;

// Slack for rounding in sums of angles and distances; without it, sectors or discs that exactly
// touch could fail.
constexpr qreal tolerance = 1e-6;

// A graph of the given parents (every parent before its children), with no figures.
KeywordGraph tree(const std::vector<int>& parents) {
    std::vector<collect::MinedKeyword> run;
    for (std::size_t node = 0; node < parents.size(); ++node) {
        collect::MinedKeyword mined;
        mined.found.keyword = QString::number(node);
        if (parents[node] >= 0)
            mined.source = QString::number(parents[node]);
        run.push_back(std::move(mined));
    }
    return keyword_graph::mining_graph(run);
}

// Pairs of nodes closer than their radii and the gap: neighbours found through a grid of cells as wide as the
// largest two discs, so that a graph of 10,000 nodes is checked whole.
std::vector<std::pair<std::size_t, std::size_t>> overlapping(const RadialLayout& layout, qreal gap) {
    qreal largest = 0;
    for (const keyword_graph::NodePlace& place : layout.nodes)
        largest = std::max(largest, place.radius);
    // Two discs that break the gap have centres nearer than the sum of their radii and the gap,
    // which is at most this width, so they lie in the same cell or in adjoining ones. With a
    // largest radius of 32 and a gap of 6 a cell is 70 wide. The width must be above zero, as
    // coordinates are divided by it.
    const qreal cell = 2 * largest + gap;
    std::map<std::pair<long, long>, std::vector<std::size_t>> cells;
    // Rounds down so that all cells are equally wide on both sides of the origin: with a width of
    // 70, x = -5 falls in cell -1 and x = 5 in cell 0.
    const auto cell_of = [&](const QPointF& point) {
        return std::pair<long, long>(std::lround(std::floor(point.x() / cell)),
                                     std::lround(std::floor(point.y() / cell)));
    };
    for (std::size_t node = 0; node < layout.nodes.size(); ++node)
        cells[cell_of(layout.nodes[node].centre)].push_back(node);
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t node = 0; node < layout.nodes.size(); ++node) {
        const auto [x, y] = cell_of(layout.nodes[node].centre);
        for (long dx = -1; dx <= 1; ++dx)
            for (long dy = -1; dy <= 1; ++dy) {
                // Looked up with find, because indexing the map would add an empty cell for every
                // neighbour asked about.
                const auto near = cells.find({x + dx, y + dy});
                if (near == cells.end())
                    continue;
                for (std::size_t other : near->second) {
                    // Reports each pair once, from its lower number, and never a node with itself.
                    if (other <= node)
                        continue;
                    const QPointF apart = layout.nodes[node].centre - layout.nodes[other].centre;
                    const qreal least = layout.nodes[node].radius + layout.nodes[other].radius + gap;
                    if (std::hypot(apart.x(), apart.y()) < least - tolerance)
                        found.emplace_back(node, other);
                }
            }
    }
    return found;
}

// The invariants of a radial tree, checked whole: every node on its level's circle, centred in its sector; each
// child's sector inside its parent's and siblings' sectors apart; the seeds on the first circle sharing the whole
// turn; no two nodes overlapping.
void expect_radial_tree(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap) {
    const RadialLayout layout = keyword_graph::radial_layout(graph, radii, gap);
    // Leaves only this function when it fails; it guards the indexing of layout.nodes below. The
    // graph must hold at least one node, since the slack is taken from the last ring.
    ASSERT_EQ(layout.nodes.size(), graph.nodes.size());
    qreal seeds_turn = 0;
    for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
        const keyword_graph::NodePlace& place = layout.nodes[node];
        const keyword_graph::GraphNode& values = graph.nodes[node];
        // The slack grows with the outermost ring, as the rounding error of a coordinate grows
        // with its size: an outer radius of 10,000 allows about 0.01.
        EXPECT_NEAR(std::hypot(place.centre.x(), place.centre.y()),
                    layout.rings.at(static_cast<std::size_t>(values.level)), 1e-6 * layout.rings.back() + tolerance)
            << node;
        EXPECT_DOUBLE_EQ(place.radius, radii[node]);
        if (values.parent < 0) {
            // A seed has no parent sector to lie in, so its span is only added up here and the sum
            // is compared with the whole turn after the loop.
            seeds_turn += place.sector.span;
            EXPECT_EQ(values.level, 0);
            continue;
        }
        const keyword_graph::Sector& own = place.sector;
        const keyword_graph::Sector& parent = layout.nodes[static_cast<std::size_t>(values.parent)].sector;
        EXPECT_GE(own.start, parent.start - tolerance) << node;
        EXPECT_LE(own.start + own.span, parent.start + parent.span + tolerance) << node;
        const std::vector<int>& siblings = graph.children[static_cast<std::size_t>(values.parent)];
        // The node must be in its parent's list of children, otherwise the step past the found
        // place would go beyond the end.
        const auto next = std::find(siblings.begin(), siblings.end(), static_cast<int>(node)) + 1;
        if (next != siblings.end()) {
            // Comparing with the next sibling alone is enough: the list runs in the order of the
            // sectors, so each one ending before the next begins keeps all of them apart.
            EXPECT_LE(own.start + own.span, layout.nodes[static_cast<std::size_t>(*next)].sector.start + tolerance);
        }
        // Angles are counted from the vertical axis, which is why x goes with the sine: on a ring
        // of 100, an angle of a quarter turn puts the node at x = 100.
        const qreal angle = own.start + own.span / 2;
        EXPECT_NEAR(place.centre.x(), layout.rings[static_cast<std::size_t>(values.level)] * std::sin(angle),
                    1e-6 * layout.rings.back() + tolerance);
    }
    EXPECT_NEAR(seeds_turn, 2 * std::numbers::pi, tolerance);
    // A lone seed needs no circle, so its ring shrinks to the centre point. Several seeds need
    // room to stand side by side.
    if (graph.seeds() == 1) {
        EXPECT_EQ(layout.rings.front(), 0);
    }
    const auto overlaps = overlapping(layout, gap);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " pairs overlap, first " << overlaps.front().first << " and "
                                  << overlaps.front().second;
}

std::vector<qreal> equal_radii(std::size_t nodes, qreal radius) {
    return std::vector<qreal>(nodes, radius);
}

TEST(RadialLayoutTest, ALoneSeedSitsOnTheCentreWithItsLeavesAroundIt) {
    std::vector<int> parents{-1};
    // Fills up to 60 nodes with parent 0, that is 59 leaves around the seed.
    parents.resize(60, 0);
    const KeywordGraph graph = tree(parents);
    std::vector<qreal> radii = equal_radii(graph.nodes.size(), 4);
    // One leaf eight times as large as the others, so equal shares of the circle would not suit
    // all of them.
    radii[7] = 32;
    expect_radial_tree(graph, radii, 6);
    const RadialLayout layout = keyword_graph::radial_layout(graph, radii, 6);
    EXPECT_EQ(layout.nodes[0].centre, QPointF(0, 0));
    ASSERT_EQ(layout.rings.size(), 2u);
}

TEST(RadialLayoutTest, AChainGoesOutwardsOneCircleAtATime) {
    // Seven nodes on levels 0 to 6, hence the seven rings expected below, the first of them of
    // radius 0.
    const KeywordGraph graph = tree({-1, 0, 1, 2, 3, 4, 5});
    expect_radial_tree(graph, equal_radii(graph.nodes.size(), 10), 6);
    EXPECT_EQ(keyword_graph::radial_layout(graph, equal_radii(graph.nodes.size(), 10), 6).rings.size(), 7u);
}

// A large leaf on an inner circle beside a wide subtree, and seeds of very different sizes.
TEST(RadialLayoutTest, SeedsShareTheFirstCircleWhateverTheirSubtrees) {
    std::vector<int> parents{-1, -1, -1, 0, 0, 1};
    // Hangs 100 leaves each under nodes 3 and 4, both children of seed 0. Seed 1 has the single
    // leaf 5 and seed 2 has nothing below it.
    for (int i = 0; i < 200; ++i)
        parents.push_back(3 + i % 2);
    const KeywordGraph graph = tree(parents);
    std::vector<qreal> radii = equal_radii(graph.nodes.size(), 4);
    // The large discs sit where their subtrees are small: seed 2 and leaf 5 need width for
    // themselves, not for descendants. Node 4 is large and has a wide subtree too.
    radii[2] = 32;
    radii[5] = 30;
    radii[4] = 20;
    expect_radial_tree(graph, radii, 6);
}

TEST(RadialLayoutTest, AGeneratedRunOfTenThousandKeywordsKeepsEveryInvariant) {
    const keyword_graph::GraphPicture picture =
        keyword_graph::graph_picture(keyword_graph::mining_graph(generated_run(10000, 5)), QString());
    ASSERT_EQ(picture.graph.nodes.size(), 10000u);
    // Takes the radii the picture really uses, so sizes and gap are those of a drawn graph and not
    // values chosen to fit.
    std::vector<qreal> radii;
    for (const keyword_graph::PlacedNode& node : picture.nodes)
        radii.push_back(node.radius);
    expect_radial_tree(picture.graph, radii, keyword_graph::node_gap);
}

TEST(RadialLayoutTest, TheSameGraphIsLaidOutTheSameWay) {
    const KeywordGraph graph = keyword_graph::mining_graph(generated_run(2000, 3, 7));
    const std::vector<qreal> radii = equal_radii(graph.nodes.size(), 5);
    const RadialLayout first = keyword_graph::radial_layout(graph, radii, 6);
    const RadialLayout second = keyword_graph::radial_layout(graph, radii, 6);
    ASSERT_EQ(first.nodes.size(), second.nodes.size());
    for (std::size_t node = 0; node < first.nodes.size(); ++node) {
        EXPECT_EQ(first.nodes[node].centre, second.nodes[node].centre);
        // Starts and rings are compared without slack: the same input has to give the very same
        // numbers, not merely close ones.
        EXPECT_EQ(first.nodes[node].sector.start, second.nodes[node].sector.start);
    }
    EXPECT_EQ(first.rings, second.rings);
}

TEST(RadialLayoutTest, AnEmptyGraphHasNothingToPlace) {
    // Tested apart from the shared checker, which reads the last ring and so cannot take a graph
    // without nodes.
    const RadialLayout layout = keyword_graph::radial_layout(KeywordGraph{}, {}, 6);
    EXPECT_TRUE(layout.nodes.empty());
    EXPECT_TRUE(layout.rings.empty());
}

} // namespace
