/*
 * Copies an SVG picture token by token from an XML reader to an XML writer, filtering on the way.
 * Copy::run pulls the tokens, take() decides by token kind, and start() checks an element and its
 * attributes. An unwanted element, attribute or style text is passed over and copying goes on,
 * whereas a DTD, an unresolved entity, a wrong root or malformed XML leaves no result at all.
 */
#include "report/inline_svg.h"

#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// SVG's elements of drawing; an HTML parser keeps every one of them inside the picture.
const QSet<QString>& drawing_elements() {
    // An element missing here goes with its whole content, so adding or removing a name also
    // decides the fate of the text inside it.
    static const QSet<QString> names{
        QStringLiteral("svg"),
        QStringLiteral("g"),
        QStringLiteral("defs"),
        QStringLiteral("title"),
        QStringLiteral("desc"),
        QStringLiteral("rect"),
        QStringLiteral("circle"),
        QStringLiteral("ellipse"),
        QStringLiteral("line"),
        QStringLiteral("polyline"),
        QStringLiteral("polygon"),
        QStringLiteral("path"),
        QStringLiteral("text"),
        QStringLiteral("tspan"),
        QStringLiteral("linearGradient"),
        QStringLiteral("radialGradient"),
        QStringLiteral("stop"),
        QStringLiteral("clipPath"),
        QStringLiteral("mask"),
        QStringLiteral("pattern"),
        QStringLiteral("marker"),
        QStringLiteral("symbol"),
        QStringLiteral("use"),
        QStringLiteral("style"),
        QStringLiteral("image"),
    };
    return names;
}

// A url( that points anywhere but inside the picture, or an @import: what a style would load.
bool loads_something(QStringView style) {
    static const QRegularExpression outside(QStringLiteral(R"(url\s*\(\s*['"]?\s*(?!#)|@import|\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A backslash counts as loading too, because a CSS escape can spell url or @import in other
    // characters.
    return outside.match(style).hasMatch();
}

bool is_link(QStringView name) {
    return name == u"href" || name.endsWith(u":href") || name == u"src";
}

bool link_stays_inside(QStringView value) {
    const QStringView trimmed = value.trimmed();
    return trimmed.startsWith(u'#') || trimmed.startsWith(u"data:image/png") ||
           trimmed.startsWith(u"data:image/jpeg") || trimmed.startsWith(u"data:image/gif");
}

// Example: onload is dropped, fill="url(#g)" stays, and fill="url(a.png)" is dropped.
bool attribute_kept(const QXmlStreamAttribute& attribute) {
    const QStringView name = attribute.qualifiedName();
    if (name.size() > 2 && name.left(2).compare(u"on", Qt::CaseInsensitive) == 0)
        return false;
    if (is_link(name))
        return link_stays_inside(attribute.value());
    return !loads_something(attribute.value());
}

// Makes one copy of one picture; depth_ counts the elements written and still open, so 0 means
// outside the root.
class Copy {
public:
    // With namespace processing off, names arrive as written, prefix included, and xmlns
    // declarations come as ordinary attributes that are copied along.
    explicit Copy(const QByteArray& svg) : reader_(svg), writer_(&written_) { reader_.setNamespaceProcessing(false); }

    std::optional<QString> run() {
        while (!reader_.atEnd()) {
            reader_.readNext();
            if (!take())
                return std::nullopt;
        }
        // A truncated file shows up as a reader error, and input without a root leaves seen_root_
        // false.
        if (reader_.hasError() || !seen_root_ || depth_ != 0)
            return std::nullopt;
        return written_;
    }

private:
    bool take() {
        switch (reader_.tokenType()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            return start();
        case QXmlStreamReader::EndElement:
            // start() consumes the end tag of an element it skips, so each end tag seen here
            // closes one that was written.
            writer_.writeEndElement();
            in_style_ = false;
            --depth_;
            return true;
        case QXmlStreamReader::Characters:
            // Line breaks around the root are accepted but not copied.
            if (depth_ == 0)
                return reader_.isWhitespace();
            if (in_style_ && loads_something(reader_.text()))
                return true;
            writer_.writeCharacters(reader_.text().toString());
            return true;
        default: // the declaration, comments, processing instructions
            return true;
        }
    }

    bool start() {
        const QString name = reader_.qualifiedName().toString();
        if (depth_ == 0) {
            if (seen_root_ || name != QStringLiteral("svg"))
                return false;
            seen_root_ = true;
        }
        // The comparison is exact, so svg:rect is not rect and is skipped. depth_ stays unchanged,
        // since the reader moves past the matching end tag; an error met inside the skipped part
        // still refuses the picture.
        if (!drawing_elements().contains(name)) {
            reader_.skipCurrentElement();
            return !reader_.hasError();
        }
        writer_.writeStartElement(name);
        for (const QXmlStreamAttribute& attribute : reader_.attributes())
            if (attribute_kept(attribute))
                writer_.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
        in_style_ = name == QStringLiteral("style");
        ++depth_;
        return true;
    }

    QXmlStreamReader reader_;
    QString written_;
    QXmlStreamWriter writer_;
    int depth_ = 0;
    bool seen_root_ = false;
    bool in_style_ = false;
};

} // namespace

std::optional<QString> inline_svg(const QByteArray& svg) {
    return Copy(svg).run();
}

} // namespace report
