#pragma once

#include <QIcon>

namespace widgets {

// The program's icon, the same drawing as the installed one; scalable, so it is drawn for each size and device
// pixel ratio it is asked for.
QIcon app_icon();

} // namespace widgets
