#pragma once

#include "keyword_graph/graph_model.h"

#include <QPointF>
#include <QRectF>

#include <vector>

namespace keyword_graph {

// An angle range in radians, clockwise from straight up: from `start` to `start + span`.
struct Sector {
    qreal start = 0;
    qreal span = 0;
};

struct NodePlace {
    QPointF centre;
    qreal radius = 0;
    Sector sector; // the node's and its subtree's: its children's sectors lie inside it
};

struct RadialLayout {
    std::vector<NodePlace> nodes; // by node of the graph
    // The circle of each level, seeds' first, centred on (0, 0): a lone seed sits on the centre itself (radius 0),
    // several share the first circle.
    std::vector<qreal> rings;
    QRectF bounds; // every node's disc
};

// A radial tree: each level on a circle, circles equally spaced, each subtree given a sector in proportion to the
// room it needs (its node's own, or its children's together, whichever is more), children inside their parent's
// sector, centred in it. The spacing is the least for which no two nodes, discs of `radii` (by node) grown by half
// of `gap`, overlap: each disc lies inside its own sector's wedge, and circles lie further apart than the largest
// discs on two of them. A pure function of its input, linear in the nodes for each spacing tried.
RadialLayout radial_layout(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap);

} // namespace keyword_graph
