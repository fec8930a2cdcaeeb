/*
 * Turns a laid-out MapPicture into SVG text, without a painter. map_svg() writes the title, the
 * tiles, the legend and the unmatched names, in that order, into one QTextStream, while the small
 * helpers return single elements as strings. Boxes, colours and wording come ready from the
 * picture; what is decided here is where a tile's texts stand within its box. Names, labels and
 * tips pass through qtext::markup_text() on their way into the markup.
 */
#include "demand_map/map_svg.h"

#include "qtext/markup_text.h"
#include "qtext/svg_text.h"

#include <QTextStream>

namespace demand_map {

namespace {

using qtext::svg_number;

QString rect(const QRectF& box, const Rgb& fill) {
    return QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" fill="%5"/>)")
        .arg(svg_number(box.x()), svg_number(box.y()), svg_number(box.width()), svg_number(box.height()), fill.name());
}

// Text left-aligned in its box and centred on its height.
QString text_in(const PlacedText& placed, const QString& attributes = {}) {
    // The attributes follow a closing quote directly and go in unescaped, so a caller brings the
    // leading space and finished markup. Filling the places in one arg() call leaves a %1 within
    // the text as it stands; chained calls would take it for a place to fill.
    return QStringLiteral(R"(<text x="%1" y="%2" dominant-baseline="central"%3>%4</text>)")
        .arg(svg_number(placed.box.left()), svg_number(placed.box.center().y()), attributes,
             qtext::markup_text(placed.text));
}

QString centred_text(qreal x, qreal y, const QString& text, const Rgb& ink, const QString& size) {
    return QStringLiteral(R"(<text x="%1" y="%2" text-anchor="middle" dominant-baseline="central" fill="%3" )"
                          R"(font-size="%4">%5</text>)")
        .arg(svg_number(x), svg_number(y), ink.name(), size, qtext::markup_text(text));
}

void write_tiles(QTextStream& out, const MapPicture& picture) {
    out << QStringLiteral(R"(<g id="tiles">)") << '\n';
    for (const PlacedTile& tile : picture.tiles) {
        out << QStringLiteral(R"(<g class="tile" data-region="%1">)").arg(qtext::markup_text(tile.name));
        // A <title> inside a group is what SVG viewers show on hovering over it; it comes first
        // among the group's children.
        out << QStringLiteral("<title>") << qtext::markup_text(tile.tip) << QStringLiteral("</title>");
        out << rect(tile.box, tile.fill);
        const qreal middle = tile.box.center().x();
        // Without a volume the name stands alone in the middle of the tile rather than above a
        // gap.
        if (tile.volume.isEmpty()) {
            out << centred_text(middle, tile.box.center().y(), tile.name, tile.ink, QStringLiteral("13"));
        } else {
            // The two lines are centred at shares of the tile's height: in a tile 50 pixels high
            // the name lies 19 below the top and the volume 35.
            out << centred_text(middle, tile.box.top() + tile.box.height() * 0.38, tile.name, tile.ink,
                                QStringLiteral("13"));
            out << centred_text(middle, tile.box.top() + tile.box.height() * 0.70, tile.volume, tile.ink,
                                QStringLiteral("11"));
        }
        out << QStringLiteral("</g>\n");
    }
    out << QStringLiteral("</g>\n");
}

void write_legend(QTextStream& out, const MapPicture& picture) {
    out << QStringLiteral(R"(<g id="legend">)") << '\n';
    out << text_in(picture.legend_title, QStringLiteral(R"( font-weight="bold")")) << '\n';
    for (const PlacedSwatch& swatch : picture.legend) {
        out << QStringLiteral(R"(<g class="step">)") << rect(swatch.box, swatch.fill) << text_in(swatch.label)
            << QStringLiteral("</g>\n");
    }
    out << QStringLiteral("</g>\n");
}

void write_unmatched(QTextStream& out, const MapPicture& picture) {
    // No names, no group: the heading would otherwise stand over nothing.
    if (picture.unmatched.empty())
        return;
    out << QStringLiteral(R"(<g id="unmatched">)") << '\n';
    out << text_in(picture.unmatched_title, QStringLiteral(R"( font-weight="bold")")) << '\n';
    for (const PlacedText& line : picture.unmatched)
        out << text_in(line, QStringLiteral(R"( class="region")")) << '\n';
    out << QStringLiteral("</g>\n");
}

} // namespace

QByteArray map_svg(const MapPicture& picture) {
    QString svg;
    QTextStream out(&svg);
    out << qtext::svg_opening(QRectF(QPointF(0, 0), picture.size), 13);
    out << text_in(picture.title, QStringLiteral(R"( id="title" font-size="16" font-weight="bold")")) << '\n';
    write_tiles(out, picture);
    write_legend(out, picture);
    write_unmatched(out, picture);
    out << QStringLiteral("</svg>\n");
    // The stream is still alive when the string is read, so what it may hold back is pushed out
    // first.
    out.flush();
    return svg.toUtf8();
}

} // namespace demand_map
