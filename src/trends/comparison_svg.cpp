/*
 * Writes a laid-out picture as SVG text, taking positions from the layout and adding only small
 * offsets for labels and tick marks. Elements are written in painting order, later ones covering
 * earlier ones: title and measure name, axes with their grid, series lines, the note if there is
 * one, and the legend. Names and labels go through markup_text() on the way, while colours and
 * attribute strings are inserted as they are.
 */
#include "trends/comparison_svg.h"

#include "qtext/markup_text.h"
#include "qtext/svg_text.h"

#include <QTextStream>

namespace trends {

namespace {

constexpr const char* axis_ink = "#757575";
constexpr const char* grid_ink = "#e0e0e0";
constexpr const char* hidden_ink = "#bdbdbd";

using qtext::svg_number;

QString line(QPointF from, QPointF to, const char* ink) {
    return QStringLiteral(R"(<line x1="%1" y1="%2" x2="%3" y2="%4" stroke="%5"/>)")
        .arg(svg_number(from.x()), svg_number(from.y()), svg_number(to.x()), svg_number(to.y()), QLatin1String(ink));
}

// `y` is the middle of the text's height, not its baseline. `attributes` follows the closing quote
// of the one before, so it must be empty or begin with a space. The values go into one arg() call,
// which fills the places in a single pass: a text that itself holds "%1" is left alone, where
// chained calls would replace it.
QString text_at(qreal x, qreal y, const QString& anchor, const QString& attributes, const QString& text) {
    return QStringLiteral(R"(<text x="%1" y="%2" text-anchor="%3" dominant-baseline="central"%4>%5</text>)")
        .arg(svg_number(x), svg_number(y), anchor, attributes, qtext::markup_text(text));
}

void write_axes(QTextStream& out, const ComparisonPicture& picture) {
    const QRectF& plot = picture.plot;
    out << QStringLiteral(R"(<g id="axes" font-size="12" fill="#616161">)") << '\n';
    for (const AxisMark& tick : picture.value_ticks) {
        // The 6 pixels match the half margin that comparison_picture() leaves between the widest
        // label and the plot; a wider distance here would push labels towards the picture's edge.
        out << line({plot.left(), tick.at}, {plot.right(), tick.at}, grid_ink)
            << text_at(plot.left() - 6, tick.at, QStringLiteral("end"), QStringLiteral(R"( class="value-tick")"),
                       tick.label)
            << '\n';
    }
    for (const AxisMark& tick : picture.day_ticks) {
        out << line({tick.at, plot.bottom()}, {tick.at, plot.bottom() + 4}, axis_ink)
            << text_at(tick.at, plot.bottom() + 14, QStringLiteral("middle"), QStringLiteral(R"( class="day-tick")"),
                       tick.label)
            << '\n';
    }
    // Drawn after the grid, because the lowest value tick lies on the plot's bottom edge and its
    // pale line would otherwise cover the axis.
    out << line(plot.bottomLeft(), plot.bottomRight(), axis_ink) << line(plot.topLeft(), plot.bottomLeft(), axis_ink)
        << "\n</g>\n";
}

void write_series(QTextStream& out, const ComparisonPicture& picture) {
    // The lines inherit fill "none" from this group; without it SVG would fill the area of each
    // polyline in black.
    out << QStringLiteral(R"(<g id="series" fill="none" stroke-width="%1" stroke-linejoin="round">)")
               .arg(svg_number(picture.line_width))
        << '\n';
    for (const SeriesLine& series : picture.lines) {
        if (series.hidden)
            continue;
        out << QStringLiteral(R"(<g class="series" data-series="%1" stroke="%2">)")
                   .arg(qtext::markup_text(series.name), series.colour);
        for (const LinePiece& piece : series.pieces) {
            // A polyline of one point draws nothing, so a day between two gaps would vanish. The
            // circle is filled with the series' colour and drops the stroke inherited from the
            // group.
            if (piece.size() == 1) {
                out << QStringLiteral(R"(<circle cx="%1" cy="%2" r="2.5" fill="%3" stroke="none"/>)")
                           .arg(svg_number(piece.front().x()), svg_number(piece.front().y()), series.colour);
                continue;
            }
            QString points;
            // Room for about 12 characters a point, only to save reallocations; a longer text
            // still fits.
            points.reserve(qsizetype(piece.size()) * 12);
            for (const QPointF& point : piece)
                points += svg_number(point.x()) + u',' + svg_number(point.y()) + u' ';
            // Takes off the space after the last pair. Pieces come from series_line(), which does
            // not add empty ones.
            points.chop(1);
            out << QStringLiteral(R"(<polyline points="%1"/>)").arg(points);
        }
        out << QStringLiteral("</g>\n");
    }
    out << QStringLiteral("</g>\n");
}

void write_legend(QTextStream& out, const ComparisonPicture& picture) {
    out << QStringLiteral(R"(<g id="legend">)") << '\n';
    for (const LegendEntry& entry : picture.legend) {
        // A hidden entry has both swatch and label in grey. The label of a shown entry gets no
        // fill of its own, so only its swatch carries the series' colour.
        const QString ink = entry.hidden ? QLatin1String(hidden_ink) : entry.colour;
        out << QStringLiteral(R"(<g class="entry" data-series="%1" data-hidden="%2">)")
                   .arg(qtext::markup_text(entry.label.text),
                        entry.hidden ? QStringLiteral("true") : QStringLiteral("false"))
            << QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" fill="%5"/>)")
                   .arg(svg_number(entry.swatch.x()), svg_number(entry.swatch.y()), svg_number(entry.swatch.width()),
                        svg_number(entry.swatch.height()), ink)
            << text_at(entry.label.box.left(), entry.label.box.center().y(), QStringLiteral("start"),
                       entry.hidden ? QStringLiteral(R"( fill="%1")").arg(QLatin1String(hidden_ink)) : QString(),
                       entry.label.text)
            << QStringLiteral("</g>\n");
    }
    out << QStringLiteral("</g>\n");
}

} // namespace

QByteArray comparison_svg(const ComparisonPicture& picture) {
    QString svg;
    QTextStream out(&svg);
    out << qtext::svg_opening(QRectF(QPointF(0, 0), picture.size), 13);
    out << text_at(picture.title.box.left(), picture.title.box.center().y(), QStringLiteral("start"),
                   QStringLiteral(R"( id="title" font-size="16" font-weight="bold")"), picture.title.text)
        << '\n';
    out << text_at(picture.measure.box.left(), picture.measure.box.center().y(), QStringLiteral("start"),
                   QStringLiteral(R"( id="measure" font-size="12" fill="#616161")"), picture.measure.text)
        << '\n';
    write_axes(out, picture);
    write_series(out, picture);
    if (!picture.note.text.isEmpty())
        out << text_at(picture.note.box.center().x(), picture.note.box.center().y(), QStringLiteral("middle"),
                       QStringLiteral(R"( id="note" fill="#757575")"), picture.note.text)
            << '\n';
    write_legend(out, picture);
    out << QStringLiteral("</svg>\n");
    out.flush();
    return svg.toUtf8();
}

} // namespace trends
