#pragma once

#include <QString>

namespace report {

// The report's style sheet, inline in its head: for the screen, and for paper (every tile's colour printed, a
// section to a page, tables' headers repeated on each page).
QString report_style();

} // namespace report
