/*
 * Formats the numbers and the opening lines of SVG drawings; every number goes through svg_number,
 * so size, viewBox and background carry identical digits.
 */
#include "qtext/svg_text.h"

namespace qtext {

// Format 'f' never yields an exponent and ignores the locale's decimal comma: 12.34 becomes 12.3.
QString svg_number(qreal value) {
    return QString::number(value, 'f', 1);
}

QString svg_opening(const QRectF& view, qreal font_size) {
    const QString x = svg_number(view.left()), y = svg_number(view.top()), width = svg_number(view.width()),
                  height = svg_number(view.height());
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)") + u'\n' +
           QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%2" viewBox="%3 %4 %1 %2" )"
                          R"(font-family="sans-serif" font-size="%5" fill="#212121">)")
               .arg(width, height, x, y, svg_number(font_size)) +
           u'\n' +
           QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="%4" fill="#ffffff"/>)").arg(x, y, width, height) +
           u'\n';
}

} // namespace qtext
