/*
 * Writes each channel as two zero-padded lower-case hex digits: 10, 0, 255 gives #0a00ff.
 */
#include "values/rgb.h"

namespace charts {

QString Rgb::name() const {
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

} // namespace charts
