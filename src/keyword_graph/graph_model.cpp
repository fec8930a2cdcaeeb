/*
 * Turns search findings into a flat forest: nodes in one vector, linked by index to their parents,
 * and a parallel vector of child indexes. Both builders make nodes with node_of(), set parent and
 * found_in, then hand them to add(), which fills in the level and the links. A mining run gets a
 * second pass for keywords listed from more than one place, which can run only once every node has
 * its index; a single search does without it.
 */
#include "keyword_graph/graph_model.h"

#include <QHash>

#include <algorithm>

namespace keyword_graph {

namespace {

FoundIn found_in(const search::Findings& source, const QString& keyword) {
    const bool similar = source.similar.contains(keyword);
    const bool exact = source.exact.contains(keyword);
    if (similar && exact)
        return FoundIn::both;
    if (similar)
        return FoundIn::similar;
    return exact ? FoundIn::exact : FoundIn::nothing;
}

GraphNode node_of(const search::Findings& found) {
    GraphNode node;
    node.keyword = found.keyword;
    node.searched = true;
    // Without a row the node keeps zero figures, empty texts and the unknown verdict; searched,
    // already set, tells it from a keyword never looked up.
    if (!found.has_row())
        return node;
    // A negative count becomes 0, while the texts are kept as they came.
    node.total = std::max(found.total_count, 0);
    node.biz = std::max(found.biz_count, 0);
    node.total_text = found.total;
    node.biz_text = found.biz;
    node.verdict = found.opportunity ? Verdict::opportunity : Verdict::none;
    return node;
}

// Each keyword's lists, once each keyword named, against the nodes of the keywords they name.
void note_other_sources(KeywordGraph& graph, const QHash<QString, int>& placed,
                        const std::vector<const search::Findings*>& searched) {
    for (std::size_t source = 0; source < graph.nodes.size(); ++source) {
        const search::Findings& found = *searched[source];
        for (const QStringList* list : {&found.similar, &found.exact})
            for (const QString& keyword : *list) {
                const int listed = placed.value(keyword, -1);
                if (listed < 0 || std::size_t(listed) == source)
                    continue;
                GraphNode& node = graph.nodes[std::size_t(listed)];
                const QString& name = graph.nodes[source].keyword;
                // Sources are taken one at a time, so a name this source has already added can
                // only be the last: a keyword in both lists of A gets A from the similar list and
                // is passed over in the exact one.
                if (node.parent != int(source) && (node.also_listed_by.isEmpty() || node.also_listed_by.back() != name))
                    node.also_listed_by.append(name);
            }
    }
}

// The parent must be in the graph already, as its level is read here. Every node gets its own
// child list, empty at first, so children keeps the indexes of nodes.
void add(KeywordGraph& graph, GraphNode node) {
    const int index = static_cast<int>(graph.nodes.size());
    if (node.parent >= 0) {
        node.level = graph.nodes[static_cast<std::size_t>(node.parent)].level + 1;
        graph.children[static_cast<std::size_t>(node.parent)].push_back(index);
    }
    graph.nodes.push_back(std::move(node));
    graph.children.emplace_back();
}

} // namespace

QString found_in_text(FoundIn found_in) {
    switch (found_in) {
    case FoundIn::similar:
        return QStringLiteral("类似");
    case FoundIn::exact:
        return QStringLiteral("精确");
    case FoundIn::both:
        return QStringLiteral("类似+精确");
    case FoundIn::nothing:
        break;
    }
    return {};
}

int KeywordGraph::seeds() const {
    return static_cast<int>(
        std::count_if(nodes.begin(), nodes.end(), [](const GraphNode& node) { return node.parent < 0; }));
}

KeywordGraph mining_graph(const std::vector<collect::MinedKeyword>& mined) {
    KeywordGraph graph;
    graph.nodes.reserve(mined.size());
    graph.children.reserve(mined.size());
    QHash<QString, int> placed;
    placed.reserve(static_cast<qsizetype>(mined.size()));
    // Points into mined. Repeated keywords are skipped, so a node's index may differ from its
    // position there.
    std::vector<const search::Findings*> searched; // by node
    searched.reserve(mined.size());
    for (const collect::MinedKeyword& keyword : mined) {
        if (placed.contains(keyword.found.keyword))
            continue;
        GraphNode node = node_of(keyword.found);
        if (!keyword.source.isEmpty()) {
            // The keyword itself is placed only further down, so one that names itself as its
            // source gets -1 here and becomes a seed.
            node.parent = placed.value(keyword.source, -1);
            if (node.parent >= 0)
                node.found_in = found_in(*searched[static_cast<std::size_t>(node.parent)], node.keyword);
        }
        // Has to come before add(): the size is still the index the node is about to take.
        placed.insert(node.keyword, static_cast<int>(graph.nodes.size()));
        searched.push_back(&keyword.found);
        add(graph, std::move(node));
    }
    note_other_sources(graph, placed, searched);
    return graph;
}

KeywordGraph search_graph(const search::Findings& found, const std::vector<search::Findings>& known) {
    KeywordGraph graph;
    add(graph, node_of(found));
    // Starting with the centre's keyword keeps it from becoming its own child when its lists name
    // it.
    QStringList listed{found.keyword};
    for (const QStringList* list : {&found.similar, &found.exact})
        for (const QString& keyword : *list) {
            if (listed.contains(keyword))
                continue;
            listed.append(keyword);
            // The first match in known wins; without one the node stays unsearched, with the
            // unknown verdict.
            const auto own = std::find_if(known.begin(), known.end(),
                                          [&](const search::Findings& search) { return search.keyword == keyword; });
            GraphNode node = own == known.end() ? GraphNode{} : node_of(*own);
            node.keyword = keyword;
            node.parent = 0;
            node.found_in = found_in(found, keyword);
            add(graph, std::move(node));
        }
    return graph;
}

} // namespace keyword_graph
