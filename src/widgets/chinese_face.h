#pragma once

#include <QFont>

namespace widgets {

// The Chinese UI face, or the nearest one that this system has.
QFont chinese_face();

} // namespace widgets
