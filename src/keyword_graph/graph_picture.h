#pragma once

#include "keyword_graph/graph_model.h"
#include "keyword_graph/radial_layout.h"
#include "values/rgb.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace keyword_graph {

using charts::Rgb;

// The verdict's colour, from the Okabe-Ito palette, which readers with any common colour blindness tell apart:
// vermillion for an opportunity, sky blue for none, grey without data.
Rgb verdict_colour(Verdict verdict);
// What the tables say of the node's verdict: 蕴含商机, 没有商机, 无数据 (searched, nothing known) or 未搜索.
QString verdict_text(const GraphNode& node);

struct PlacedNode {
    QPointF centre;
    qreal radius = 0;
    Rgb fill;
    QString label;         // the keyword
    bool labelled = false; // one of the largest, or a seed: its label shows even on the whole graph
    int size_rank = 0;     // 0 for the largest: labels show in this order as the view zooms in
    QString tip;           // what hovering shows: the keyword and its figures, one per line
};

// A line from a parent's centre to its child's, styled by the list the child was found in.
struct PlacedEdge {
    int from = 0;
    int to = 0;
    FoundIn found_in = FoundIn::nothing;
};

struct LegendLine {
    QString text;
    std::optional<Rgb> swatch;         // a verdict's colour
    std::optional<FoundIn> line_style; // a list's line
};

// The whole graph as it is drawn, in the layout's units (pixels at a zoom of 1, the centre at (0, 0)), for the
// view's painter and the SVG alike; the graph it shows is kept beside it, for the table and clicks.
struct GraphPicture {
    QString title;
    KeywordGraph graph;
    std::vector<PlacedNode> nodes; // by node of the graph
    std::vector<PlacedEdge> edges; // one per node with a parent, in the nodes' order
    std::vector<qreal> rings;
    QRectF nodes_bounds; // every node's disc
    QRectF bounds;       // the nodes with a margin for labels, the title and the legend
    std::vector<LegendLine> legend;
};

// The least and the largest radius of a node: its area in proportion to its query count above the least, so that
// a keyword without searches still shows.
inline constexpr qreal least_radius = 4;
inline constexpr qreal largest_radius = 32;
// The least room between two nodes.
inline constexpr qreal node_gap = 6;
// Nodes labelled on the whole graph, besides the seeds.
inline constexpr int labelled_nodes = 40;

// The radius of a node of `total` searches when the largest of the graph has `largest`.
qreal node_radius(qint64 total, qint64 largest);

// Lays the graph out (radial_layout()) and places everything; for a run of thousands of keywords, a worker's job.
GraphPicture graph_picture(KeywordGraph graph, const QString& title);

// The node whose disc, at least `least` in radius, holds `point`, if any; the nearest when several do.
std::optional<std::size_t> node_at(const GraphPicture& picture, const QPointF& point, qreal least = 0);

// 查看数据: the headers and a row per node, in the graph's order.
QStringList graph_headers();
QList<QStringList> graph_rows(const KeywordGraph& graph);

} // namespace keyword_graph
