/*
 * Builds a fixed graph of keywords once and answers lookups in it. Growth runs breadth first from
 * the seeds through a queue: a keyword taken from it gets its lists, and two of its longer forms
 * join the queue until the deepest level. A running serial number varies the affixes and general
 * terms, so the order of the queue is part of the result. The graph does not change after it is
 * built.
 */
#include "keyword_graph.h"

#include <array>
#include <deque>

namespace standin {
namespace {

using Graph = std::map<std::string, GraphKeyword, std::less<>>;

// Keywords at this level get no exact list, which ends the growth.
constexpr int deepest_level = 4;
// Must stay at least 4, because grow() reads the entries at 0 and 3.
constexpr std::size_t exact_per_keyword = 6;
constexpr std::size_t general_per_keyword = 6;
constexpr int unknown_every = 5;

constexpr std::array<std::string_view, 4> seeds = {"创业", "加盟", "开店", "网店"};
// Odd levels add an ending, even levels a beginning, so that no two paths spell the same keyword: no ending
// starts another, no beginning ends another.
constexpr std::array<std::string_view, 12> endings = {"项目", "计划书", "培训", "贷款", "政策", "指南",
                                                      "案例", "故事",   "论坛", "技巧", "流程", "费用"};
constexpr std::array<std::string_view, 12> beginnings = {"大学生", "农村", "小本", "女性", "在家",   "个人",
                                                         "青年",   "宝妈", "县城", "退休", "上班族", "夫妻"};
constexpr std::array<std::string_view, 8> general_terms = {"赚钱项目", "小生意", "致富经", "做生意",
                                                           "投资理财", "副业",   "摆摊",   "网上赚钱"};
constexpr std::string_view unknown_ending = "内幕";

// A keyword with an opportunity, waiting for its lists.
struct Grown {
    std::string keyword;
    int level = 0;
    std::size_t seed = 0;
    std::string parent;
    // The other keyword with an opportunity under the same parent; empty for a seed, like the
    // parent.
    std::string sibling;
};

// The exact keywords one level below `keyword`: affixes taken in turn from a place that `serial` moves, skipping
// those the keyword already holds.
std::vector<std::string> exact_below(const std::string& keyword, int level, int serial) {
    // From 创业 at level 0 this gives 创业项目, and from that, at level 1, a beginning such as 大学生 goes
    // in front.
    const bool ending = (level + 1) % 2 == 1;
    const auto& affixes = ending ? endings : beginnings;
    std::vector<std::string> exact;
    for (std::size_t i = 0; exact.size() < exact_per_keyword && i < affixes.size(); ++i) {
        // Serial 1 starts at place 5, and serial 3 at 15 % 12 = 3; the remainder wraps round the
        // list.
        const std::string affix(affixes[(static_cast<std::size_t>(serial) * 5 + i) % affixes.size()]);
        if (keyword.find(affix) == std::string::npos)
            exact.push_back(ending ? keyword + affix : affix + keyword);
    }
    return exact;
}

std::vector<std::string> similar_of(const Grown& grown, int serial) {
    std::vector<std::string> similar;
    const auto seed = [](std::size_t i) { return std::string(seeds[i % seeds.size()]); };
    if (grown.level == 0) {
        // Adding the size less one steps back without going below zero: seed 0 gets 3 and 1, 网店
        // and 加盟.
        similar = {seed(grown.seed + seeds.size() - 1), seed(grown.seed + 1)};
    } else {
        similar = {grown.parent, grown.sibling};
        if (grown.level >= 3)
            similar.push_back(seed(grown.seed));
        // Two places on is the opposite seed in the ring of four.
        if (grown.level == deepest_level)
            similar.push_back(seed(grown.seed + 2));
    }
    for (std::size_t i = 0; i < general_per_keyword; ++i)
        similar.emplace_back(general_terms[(static_cast<std::size_t>(serial) + i) % general_terms.size()]);
    return similar;
}

// Adds the keyword with its lists, the keywords without an opportunity that it lists, and queues the two with one.
void grow(Graph& graph, std::deque<Grown>& queue, const Grown& grown, int serial) {
    GraphKeyword keyword{grown.level, true, true, similar_of(grown, serial), {}};
    if (grown.level < deepest_level) {
        keyword.exact = exact_below(grown.keyword, grown.level, serial);
        // Entries 0 and 3 are left out because they enter the graph on their own turn. emplace
        // does not overwrite, so adding them here would fix them as keywords without an
        // opportunity or lists.
        for (std::size_t i = 0; i < keyword.exact.size(); ++i)
            if (i != 0 && i != 3)
                graph.emplace(keyword.exact[i], GraphKeyword{grown.level + 1, true, false, {}, {}});
        // The two queued keywords name each other as sibling.
        queue.push_back({keyword.exact[0], grown.level + 1, grown.seed, grown.keyword, keyword.exact[3]});
        queue.push_back({keyword.exact[3], grown.level + 1, grown.seed, grown.keyword, keyword.exact[0]});
        // True for serials 2, 7, 12 and so on. The unknown keyword goes last, so the places used
        // above do not shift.
        if (serial % unknown_every == 2) {
            keyword.exact.push_back(grown.keyword + std::string(unknown_ending));
            graph.emplace(keyword.exact.back(), GraphKeyword{grown.level + 1, false, false, {}, {}});
        }
    }
    // Moves the lists away, so it has to come after their last use.
    graph.emplace(grown.keyword, std::move(keyword));
}

Graph built_graph() {
    Graph graph;
    for (auto term : general_terms)
        graph.emplace(std::string(term), GraphKeyword{1, true, false, {}, {}});
    std::deque<Grown> queue;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        queue.push_back({std::string(seeds[i]), 0, i, {}, {}});
    // The queue doubles at each level: 4 + 8 + 16 + 32 + 64 = 124 turns, after which it is empty.
    for (int serial = 0; !queue.empty(); ++serial) {
        const Grown grown = std::move(queue.front());
        queue.pop_front();
        grow(graph, queue, grown, serial);
    }
    return graph;
}

} // namespace

const std::vector<std::string>& graph_seeds() {
    static const std::vector<std::string> listed(seeds.begin(), seeds.end());
    return listed;
}

const GraphKeyword* graph_keyword(std::string_view keyword) {
    const Graph& graph = keyword_graph();
    // The map's transparent comparison lets a string_view be looked up without building a string.
    const auto found = graph.find(keyword);
    return found == graph.end() ? nullptr : &found->second;
}

const Graph& keyword_graph() {
    // Built on first use and kept until the program ends, so pointers handed out by
    // graph_keyword() stay valid.
    static const Graph graph = built_graph();
    return graph;
}

} // namespace standin
