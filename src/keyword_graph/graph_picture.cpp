/*
 * Turns a keyword graph into a picture with every place, size, colour and text settled, and
 * answers questions about it. Discs are sized against the graph's largest count, their radii go to
 * the layout, and the places that come back are joined with colours, labels and hover texts. Nodes
 * keep the graph's index throughout, so edges, hit tests and table rows agree on the numbers; the
 * order by size is kept apart, as a rank.
 */
#include "keyword_graph/graph_picture.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace keyword_graph {

namespace {

// Room around the nodes for the title and labels running past the outermost discs, and on the left for the legend.
constexpr qreal margin = 140;
constexpr qreal legend_width = 180;

QString figure(const QString& text) {
    return text.isEmpty() ? QStringLiteral("无数据") : text;
}

// The other keywords listing it, the first few: a seed may be listed back by hundreds.
QString others_of(const GraphNode& node) {
    // With seven others, the first five are joined and 等 follows; the count that tip_of() puts in
    // front still says 7.
    constexpr int named = 5;
    QString text = node.also_listed_by.mid(0, named).join(u'、');
    if (node.also_listed_by.size() > named)
        text += QStringLiteral("等");
    return text;
}

QString tip_of(const KeywordGraph& graph, const GraphNode& node) {
    QStringList lines{node.keyword, QStringLiteral("昨日查询数量：") + figure(node.total_text),
                      QStringLiteral("明确需求数量：") + figure(node.biz_text), verdict_text(node)};
    if (node.parent < 0) {
        lines.append(QStringLiteral("种子关键字"));
    } else {
        const QString source = graph.nodes[static_cast<std::size_t>(node.parent)].keyword;
        const QString list = found_in_text(node.found_in);
        // A node at level 1 from the exact list of A reads 第 1 层，「A」的精确关键字; when A's lists do not
        // name it, only 来源「A」 follows the level.
        lines.append(QStringLiteral("第 %1 层，").arg(node.level) +
                     (list.isEmpty() ? QStringLiteral("来源「%1」").arg(source)
                                     : QStringLiteral("「%1」的%2关键字").arg(source, list)));
    }
    if (!node.also_listed_by.isEmpty())
        lines.append(QStringLiteral("也被 %1 个关键字列出：").arg(node.also_listed_by.size()) + others_of(node));
    return lines.join(u'\n');
}

// Largest first; equal ones in the graph's order, so that the same graph is always labelled alike.
std::vector<std::size_t> by_size(const KeywordGraph& graph) {
    std::vector<std::size_t> order(graph.nodes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return graph.nodes[a].total > graph.nodes[b].total; });
    return order;
}

// An entry has a swatch or a line style, never both; the last has neither and is text alone.
std::vector<LegendLine> legend() {
    return {{QStringLiteral("蕴含商机"), verdict_colour(Verdict::opportunity), std::nullopt},
            {QStringLiteral("没有商机"), verdict_colour(Verdict::none), std::nullopt},
            {QStringLiteral("无数据"), verdict_colour(Verdict::unknown), std::nullopt},
            {QStringLiteral("类似关键字"), std::nullopt, FoundIn::similar},
            {QStringLiteral("精确关键字"), std::nullopt, FoundIn::exact},
            {QStringLiteral("两者皆是"), std::nullopt, FoundIn::both},
            {QStringLiteral("圆的面积：昨日查询数量"), std::nullopt, std::nullopt}};
}

} // namespace

Rgb verdict_colour(Verdict verdict) {
    switch (verdict) {
    case Verdict::opportunity:
        return {213, 94, 0};
    case Verdict::none:
        return {86, 180, 233};
    case Verdict::unknown:
        break;
    }
    return {189, 189, 189};
}

QString verdict_text(const GraphNode& node) {
    switch (node.verdict) {
    case Verdict::opportunity:
        return search::verdict_text(true);
    case Verdict::none:
        return search::verdict_text(false);
    case Verdict::unknown:
        break;
    }
    return node.searched ? QStringLiteral("无数据") : QStringLiteral("未搜索");
}

qreal node_radius(qint64 total, qint64 largest) {
    // Also keeps a graph without any counts, whose largest is 0, from dividing by zero.
    if (largest <= 0 || total <= 0)
        return least_radius;
    // The square root makes the area follow the count: with a largest of 10000, a total of 2500
    // gives 32 * 0.5 = 16, while 100 gives 3.2 and is raised to 4.
    return std::max(least_radius, largest_radius * std::sqrt(qreal(total) / qreal(largest)));
}

GraphPicture graph_picture(KeywordGraph graph, const QString& title) {
    GraphPicture picture;
    picture.title = title;
    qint64 largest = 0;
    for (const GraphNode& node : graph.nodes)
        largest = std::max(largest, node.total);
    std::vector<qreal> radii;
    radii.reserve(graph.nodes.size());
    for (const GraphNode& node : graph.nodes)
        radii.push_back(node_radius(node.total, largest));
    RadialLayout layout = radial_layout(graph, radii, node_gap);

    // Sized beforehand because the loop below fills the nodes by rank, not by index.
    picture.nodes.resize(graph.nodes.size());
    const std::vector<std::size_t> order = by_size(graph);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t index = order[rank];
        const GraphNode& node = graph.nodes[index];
        PlacedNode& placed = picture.nodes[index];
        placed.centre = layout.nodes[index].centre;
        placed.radius = layout.nodes[index].radius;
        placed.fill = verdict_colour(node.verdict);
        placed.label = node.keyword;
        placed.size_rank = static_cast<int>(rank);
        // A seed is labelled whatever its rank, so more than labelled_nodes labels can show.
        placed.labelled = node.parent < 0 || rank < std::size_t(labelled_nodes);
        placed.tip = tip_of(graph, node);
    }
    // Seeds have no parent and so no edge. Both ends are graph indexes, which hold for
    // picture.nodes too.
    for (std::size_t index = 0; index < graph.nodes.size(); ++index)
        if (const int parent = graph.nodes[index].parent; parent >= 0)
            picture.edges.push_back({parent, static_cast<int>(index), graph.nodes[index].found_in});
    picture.rings = std::move(layout.rings);
    picture.nodes_bounds = layout.bounds;
    // The left side gets 140 + 180 = 320 units of room, the other three 140 each.
    picture.bounds = layout.bounds.adjusted(-margin - legend_width, -margin, margin, margin);
    picture.legend = legend();
    // Moved only now, since the layout, the tips and the edges above all read the graph.
    picture.graph = std::move(graph);
    return picture;
}

std::optional<std::size_t> node_at(const GraphPicture& picture, const QPointF& point, qreal least) {
    std::optional<std::size_t> found;
    qreal nearest = 0;
    for (std::size_t index = 0; index < picture.nodes.size(); ++index) {
        const PlacedNode& node = picture.nodes[index];
        const QPointF offset = point - node.centre;
        // Squared, as is the reach it is compared with, so no root is needed.
        const qreal distance = QPointF::dotProduct(offset, offset);
        // A small disc is widened for the hit only. Where several hold the point, the closest
        // centre wins, whatever the radii, and an exact tie goes to the earlier node.
        const qreal reach = std::max(node.radius, least);
        if (distance <= reach * reach && (!found || distance < nearest)) {
            found = index;
            nearest = distance;
        }
    }
    return found;
}

QStringList graph_headers() {
    return {QStringLiteral("关键字"),           QStringLiteral("层级"),
            QStringLiteral("来源关键字"),       QStringLiteral("来自列表"),
            QStringLiteral("昨日百度查询数量"), QStringLiteral("包含明确需求数量"),
            QStringLiteral("是否有商业机会"),   QStringLiteral("也被列出")};
}

// The cells follow the order of graph_headers(), so the two must change together. The other
// sources are given in full here, unlike in the hover text.
QList<QStringList> graph_rows(const KeywordGraph& graph) {
    QList<QStringList> rows;
    rows.reserve(static_cast<qsizetype>(graph.nodes.size()));
    for (const GraphNode& node : graph.nodes) {
        const QString source = node.parent < 0 ? QString() : graph.nodes[static_cast<std::size_t>(node.parent)].keyword;
        rows.append({node.keyword, QString::number(node.level), source, found_in_text(node.found_in), node.total_text,
                     node.biz_text, verdict_text(node), node.also_listed_by.join(u'、')});
    }
    return rows;
}

} // namespace keyword_graph
