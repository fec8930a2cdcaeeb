#pragma once

#include "keyword_graph/graph_picture.h"

#include <QByteArray>

namespace keyword_graph {

// The graph as an SVG file in UTF-8, written as text (the Windows build has no Qt SVG), in the picture's own units:
// the rings (id rings), a line per edge (id edges; class edge and similar, exact or both, the nodes' numbers in
// data-from and data-to), a group per node (id nodes; class node, id node-N, its keyword in data-keyword, its hover
// text as <title>, its disc and, for the labelled ones, its label) and the legend (id legend).
QByteArray graph_svg(const GraphPicture& picture);

// A mining run's graph laid out and written as graph_svg() writes it: what a report of the run inlines.
QByteArray mining_graph_svg(const std::vector<collect::MinedKeyword>& mined, const QString& title);

// The line style of each list, for the SVG and the painter alike: a dash pattern in the line's widths (none for a
// solid line) and the width.
struct LineStyle {
    std::vector<qreal> dashes;
    qreal width = 1;
    Rgb colour;
};
LineStyle line_style(FoundIn found_in);

} // namespace keyword_graph
