#pragma once

#include <QColor>
#include <QSize>

#include <string>

// The bytes of a PNG picture of one colour, as a picture service would send them.
std::string png_picture(QColor colour, QSize size);
