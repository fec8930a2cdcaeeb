/*
 * Converts in both directions by way of UTF-8, passing explicit lengths so that a zero byte does
 * not end the text early.
 */
#include "qtext/gbk_text.h"

#include "web/charset.h"

namespace qtext {

QString from_gbk(std::string_view gbk) {
    const std::string utf8 = web::gbk_to_utf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string to_gbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return web::utf8_to_gbk_all(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

} // namespace qtext
