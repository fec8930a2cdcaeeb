#pragma once

#include <QString>

namespace report {

// Text for an HTML element or a quoted attribute: & < > " ' escaped, and what neither HTML nor XML has a place for
// (control characters but tab and line feed, lone surrogates, U+FFFE and U+FFFF) dropped, since names from outside
// may hold them.
QString html_text(const QString& text);

} // namespace report
