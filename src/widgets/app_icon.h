#pragma once

#include <QIcon>

namespace widgets {

// The program's icon, the same drawing as the installed one: scalable, drawn for each size and device pixel
// ratio it is asked for, where the SVG icon engine is there; else the PNGs rendered from it at build time.
QIcon app_icon();

// The rendered PNGs alone, 16-256 px.
QIcon rendered_app_icon();

} // namespace widgets
