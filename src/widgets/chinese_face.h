#pragma once

#include <QFont>

// The Chinese UI face, or the nearest one that this system has.
QFont chinese_face();
