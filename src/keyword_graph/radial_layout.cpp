#include "keyword_graph/radial_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace keyword_graph {

namespace {

constexpr qreal full_turn = 2 * std::numbers::pi;
// Enough halvings to find the spacing to a ten-thousandth.
constexpr int halvings = 40;
// More than any graph needs: a million nodes of the largest size fit long before.
constexpr int doublings = 64;

struct Rings {
    int levels = 0;
    bool lone_seed = false;
    std::vector<qreal> largest; // the largest disc of each level, gap included

    // The circle of `level` at `spacing`.
    qreal radius(int level, qreal spacing) const { return (lone_seed ? level : level + 1) * spacing; }
};

Rings rings_of(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap) {
    Rings rings;
    for (const GraphNode& node : graph.nodes)
        rings.levels = std::max(rings.levels, node.level + 1);
    rings.largest.assign(static_cast<std::size_t>(rings.levels), 0);
    for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
        qreal& largest = rings.largest[static_cast<std::size_t>(graph.nodes[node].level)];
        largest = std::max(largest, radii[node] + gap / 2);
    }
    rings.lone_seed = graph.seeds() == 1;
    return rings;
}

// The least spacing at which circles next to each other hold their largest discs apart.
qreal least_spacing(const Rings& rings) {
    qreal spacing = rings.lone_seed ? 0 : rings.largest.front();
    for (std::size_t level = 0; level + 1 < rings.largest.size(); ++level)
        spacing = std::max(spacing, rings.largest[level] + rings.largest[level + 1]);
    return std::max(spacing, qreal(1));
}

// The angle each subtree needs at `spacing`, by node: its own disc's wedge or its children's together. Children
// come after their parents, so a walk backwards meets every child first.
std::vector<qreal> needed_angles(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap,
                                 const Rings& rings, qreal spacing) {
    std::vector<qreal> needed(graph.nodes.size(), 0);
    for (std::size_t node = graph.nodes.size(); node-- > 0;) {
        const qreal circle = rings.radius(graph.nodes[node].level, spacing);
        const qreal sine = circle > 0 ? (radii[node] + gap / 2) / circle : 2;
        qreal own = full_turn;
        if (circle > 0)
            own = sine < 1 ? 2 * std::asin(sine) : std::numeric_limits<qreal>::infinity();
        qreal children = 0;
        for (int child : graph.children[node])
            children += needed[static_cast<std::size_t>(child)];
        needed[node] = std::max(own, children);
    }
    return needed;
}

qreal total_angle(const KeywordGraph& graph, const std::vector<qreal>& needed) {
    qreal total = 0;
    for (std::size_t node = 0; node < graph.nodes.size(); ++node)
        if (graph.nodes[node].parent < 0)
            total += needed[node];
    return total;
}

bool fits(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap, const Rings& rings, qreal spacing) {
    return total_angle(graph, needed_angles(graph, radii, gap, rings, spacing)) <= full_turn;
}

// The least spacing that fits, to a ten-thousandth: more room only ever shrinks the angles needed.
qreal fitting_spacing(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap, const Rings& rings) {
    qreal low = least_spacing(rings);
    if (fits(graph, radii, gap, rings, low))
        return low;
    qreal high = low * 2;
    for (int doubling = 0; doubling < doublings && !fits(graph, radii, gap, rings, high); ++doubling) {
        low = high;
        high *= 2;
    }
    for (int halving = 0; halving < halvings && high - low > high * 1e-4; ++halving) {
        const qreal middle = (low + high) / 2;
        (fits(graph, radii, gap, rings, middle) ? high : low) = middle;
    }
    return high;
}

QPointF on_circle(qreal radius, qreal angle) {
    return QPointF(radius * std::sin(angle), -radius * std::cos(angle));
}

} // namespace

RadialLayout radial_layout(const KeywordGraph& graph, const std::vector<qreal>& radii, qreal gap) {
    RadialLayout layout;
    if (graph.nodes.empty())
        return layout;
    const Rings rings = rings_of(graph, radii, gap);
    const qreal spacing = fitting_spacing(graph, radii, gap, rings);
    const std::vector<qreal> needed = needed_angles(graph, radii, gap, rings, spacing);
    // What is left of the circle is shared out in proportion, so every sector grows by the same factor.
    const qreal total = total_angle(graph, needed);
    const qreal stretch = total > 0 ? full_turn / total : 1;
    for (int level = 0; level < rings.levels; ++level)
        layout.rings.push_back(rings.radius(level, spacing));

    layout.nodes.resize(graph.nodes.size());
    qreal next_seed = 0;
    for (std::size_t node = 0; node < graph.nodes.size(); ++node) {
        NodePlace& place = layout.nodes[node];
        if (graph.nodes[node].parent < 0) {
            place.sector = {next_seed, needed[node] * stretch};
            next_seed += place.sector.span;
        }
        const qreal circle = layout.rings[static_cast<std::size_t>(graph.nodes[node].level)];
        place.centre = on_circle(circle, place.sector.start + place.sector.span / 2);
        place.radius = radii[node];
        qreal children = 0;
        for (int child : graph.children[node])
            children += needed[static_cast<std::size_t>(child)] * stretch;
        qreal start = place.sector.start + (place.sector.span - children) / 2;
        for (int child : graph.children[node]) {
            const qreal span = needed[static_cast<std::size_t>(child)] * stretch;
            layout.nodes[static_cast<std::size_t>(child)].sector = {start, span};
            start += span;
        }
        const QRectF disc(place.centre - QPointF(place.radius, place.radius),
                          QSizeF(2 * place.radius, 2 * place.radius));
        layout.bounds = node == 0 ? disc : layout.bounds.united(disc);
    }
    return layout;
}

} // namespace keyword_graph
