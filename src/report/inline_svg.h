#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace report {

// An SVG file as it goes inside the report's HTML: read as XML and written again, so that every text and attribute
// is escaped whatever the writer did, with drawing only. Left out: the XML declaration, comments and processing
// instructions; every element but those of drawing (a script, a foreignObject, an HTML element that would end the
// SVG in an HTML parser) with all it holds; attributes of events (on…); links anywhere but inside the picture
// (href="#…") or to a data: image; styles that load anything. Nothing when the bytes are not one well-formed
// <svg> element, or declare a DTD.
std::optional<QString> inline_svg(const QByteArray& svg);

} // namespace report
