#pragma once

#include <QString>

namespace qtext {

// Text for an element or a quoted attribute of HTML, XML or SVG: & < > " ' escaped, and what neither HTML nor XML
// has a place for (control characters but tab and line feed, lone surrogates, U+FFFE and U+FFFF) dropped, since
// names from outside may hold them.
QString markup_text(const QString& text);

} // namespace qtext
