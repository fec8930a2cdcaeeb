/*
 * Walks the text one UTF-16 unit at a time: allowed() tests a unit against its neighbours, then
 * markup_text copies it or writes its entity.
 */
#include "qtext/markup_text.h"

namespace qtext {

namespace {

bool allowed(const QString& text, qsizetype i) {
    const QChar c = text[i];
    // Each half of a surrogate pair is kept only beside the other, so a whole pair passes in two
    // steps of the loop.
    if (c.isHighSurrogate())
        return i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i > 0 && text[i - 1].isHighSurrogate();
    const char16_t unit = c.unicode();
    // A carriage return fails this test, so CR LF comes out as a line feed alone.
    return (unit >= 0x20 && unit != 0x7f && unit < 0xfffe && !(unit >= 0x80 && unit < 0xa0)) || unit == u'\n' ||
           unit == u'\t';
}

} // namespace

QString markup_text(const QString& text) {
    QString escaped;
    // An eighth of spare room for entities; a text that needs more still grows.
    escaped.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!allowed(text, i))
            continue;
        switch (text[i].unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            escaped += QStringLiteral("&#39;");
            break;
        default:
            escaped += text[i];
        }
    }
    return escaped;
}

} // namespace qtext
