/*
 * Writes a finished picture as SVG text, group after group into one string. SVG paints in document
 * order, so the groups run from back to front: rings, edges, nodes, legend, with the discs
 * covering the line ends that run to their centres. Discs, rings and lines keep the picture's
 * coordinates; the places of the title, labels and legend are worked out here. Edges and nodes use
 * the same numbers, so a data-from of 3 means the group node-3.
 */
#include "keyword_graph/graph_svg.h"

#include "qtext/markup_text.h"
#include "qtext/svg_text.h"

#include <QTextStream>

namespace keyword_graph {

namespace {

// Serves twice: it is handed to the SVG's opening, and it is the drop from a disc's lower edge to
// its label's baseline.
constexpr qreal label_size = 12;

using qtext::svg_number;

QString class_of(FoundIn found_in) {
    switch (found_in) {
    case FoundIn::similar:
        return QStringLiteral("similar");
    case FoundIn::exact:
        return QStringLiteral("exact");
    case FoundIn::both:
        return QStringLiteral("both");
    case FoundIn::nothing:
        break;
    }
    // An edge whose parent does not list the child still gets a class of its own.
    return QStringLiteral("unlisted");
}

QString stroke(const LineStyle& style) {
    QString text = QStringLiteral(R"(stroke="%1" stroke-width="%2")").arg(style.colour.name(), svg_number(style.width));
    if (!style.dashes.empty()) {
        QStringList dashes;
        // Patterns count in line widths, but stroke-dasharray is in the drawing's units: {4, 3} at
        // a width of 1.2 is written as 4.8 and 3.6.
        for (qreal dash : style.dashes)
            dashes.append(svg_number(dash * style.width));
        text += QStringLiteral(R"( stroke-dasharray="%1")").arg(dashes.join(u' '));
    }
    return text;
}

void write_rings(QTextStream& out, const GraphPicture& picture) {
    out << QStringLiteral(R"(<g id="rings" fill="none" stroke="#eeeeee">)") << '\n';
    // A lone seed's circle has radius 0 and is left out.
    for (qreal ring : picture.rings)
        if (ring > 0)
            out << QStringLiteral(R"(<circle cx="0" cy="0" r="%1"/>)").arg(svg_number(ring)) << '\n';
    out << QStringLiteral("</g>\n");
}

void write_edges(QTextStream& out, const GraphPicture& picture) {
    out << QStringLiteral(R"(<g id="edges">)") << '\n';
    for (const PlacedEdge& edge : picture.edges) {
        const QPointF from = picture.nodes[static_cast<std::size_t>(edge.from)].centre;
        const QPointF to = picture.nodes[static_cast<std::size_t>(edge.to)].centre;
        out << QStringLiteral(R"(<line class="edge %1" data-from="%2" data-to="%3" x1="%4" y1="%5" x2="%6" )"
                              R"(y2="%7" %8/>)")
                   .arg(class_of(edge.found_in))
                   .arg(edge.from)
                   .arg(edge.to)
                   .arg(svg_number(from.x()), svg_number(from.y()), svg_number(to.x()), svg_number(to.y()),
                        stroke(line_style(edge.found_in)))
            << '\n';
    }
    out << QStringLiteral("</g>\n");
}

void write_nodes(QTextStream& out, const GraphPicture& picture) {
    out << QStringLiteral(R"(<g id="nodes">)") << '\n';
    for (std::size_t index = 0; index < picture.nodes.size(); ++index) {
        const PlacedNode& node = picture.nodes[index];
        // Label and tip go in through one arg() call, which replaces its markers in a single pass;
        // with separate calls, a %3 inside a keyword would be taken for the tip's place.
        out << QStringLiteral(R"(<g class="node" id="node-%1" data-keyword="%2"><title>%3</title>)")
                   .arg(index)
                   .arg(qtext::markup_text(node.label), qtext::markup_text(node.tip));
        out << QStringLiteral(R"(<circle cx="%1" cy="%2" r="%3" fill="%4" stroke="#ffffff"/>)")
                   .arg(svg_number(node.centre.x()), svg_number(node.centre.y()), svg_number(node.radius),
                        node.fill.name());
        // The other nodes' keywords can still be read from data-keyword and the title.
        if (node.labelled)
            out << QStringLiteral(R"(<text x="%1" y="%2" text-anchor="middle">%3</text>)")
                       .arg(svg_number(node.centre.x()), svg_number(node.centre.y() + node.radius + label_size),
                            qtext::markup_text(node.label));
        out << QStringLiteral("</g>\n");
    }
    out << QStringLiteral("</g>\n");
}

void write_legend(QTextStream& out, const GraphPicture& picture) {
    // The legend stands in the extra room graph_picture() leaves on the left, starting below the
    // title, whose baseline is 28 under the top.
    const qreal left = picture.bounds.left() + 16;
    qreal y = picture.bounds.top() + 56;
    out << QStringLiteral(R"(<g id="legend">)") << '\n';
    for (const LegendLine& line : picture.legend) {
        out << QStringLiteral(R"(<g class="entry">)");
        // An entry with neither swatch nor line style draws no sign, but its text starts at left +
        // 28 like the others.
        if (line.swatch)
            out << QStringLiteral(R"(<circle cx="%1" cy="%2" r="6" fill="%3"/>)")
                       .arg(svg_number(left + 10), svg_number(y), line.swatch->name());
        else if (line.line_style)
            out << QStringLiteral(R"(<line x1="%1" y1="%2" x2="%3" y2="%2" %4/>)")
                       .arg(svg_number(left), svg_number(y), svg_number(left + 20),
                            stroke(line_style(*line.line_style)));
        out << QStringLiteral(R"(<text x="%1" y="%2" dominant-baseline="central">%3</text>)")
                   .arg(svg_number(left + 28), svg_number(y), qtext::markup_text(line.text));
        out << QStringLiteral("</g>\n");
        // Seven entries thus sit at 56, 76 and so on down to 176 under the top.
        y += 20;
    }
    out << QStringLiteral("</g>\n");
}

} // namespace

LineStyle line_style(FoundIn found_in) {
    switch (found_in) {
    case FoundIn::similar:
        return {{}, 1.2, {117, 117, 117}};
    case FoundIn::exact:
        return {{4, 3}, 1.2, {117, 117, 117}};
    case FoundIn::both:
        // Twice the width of a single list's line, and darker, so that it stands out while staying
        // solid.
        return {{}, 2.4, {66, 66, 66}};
    case FoundIn::nothing:
        break;
    }
    // Dashes one width long with gaps of two: 1.2 and 2.4 units once stroke() has scaled them.
    return {{1, 2}, 1.2, {189, 189, 189}};
}

QByteArray mining_graph_svg(const std::vector<collect::MinedKeyword>& mined, const QString& title) {
    return graph_svg(graph_picture(mining_graph(mined), title));
}

QByteArray graph_svg(const GraphPicture& picture) {
    QString svg;
    QTextStream out(&svg);
    const QRectF& box = picture.bounds;
    out << qtext::svg_opening(box, label_size);
    out << QStringLiteral(R"(<text id="title" x="%1" y="%2" font-size="16" font-weight="bold">%3</text>)")
               .arg(svg_number(box.left() + 16), svg_number(box.top() + 28), qtext::markup_text(picture.title))
        << '\n';
    write_rings(out, picture);
    write_edges(out, picture);
    write_nodes(out, picture);
    write_legend(out, picture);
    out << QStringLiteral("</svg>\n");
    out.flush();
    return svg.toUtf8();
}

} // namespace keyword_graph
