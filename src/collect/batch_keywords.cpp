/*
 * Builds the list in one pass, with a set to recognise repeats and a list to keep the order.
 */
#include "collect/batch_keywords.h"

#include <QRegularExpression>
#include <QSet>

namespace collect {

QStringList batch_keywords(const QString& text) {
    static const QRegularExpression line_end(QStringLiteral("\r\n|\r|\n"));
    QStringList keywords;
    QSet<QString> seen;
    for (const QString& line : text.split(line_end)) {
        // Trimmed before the lookup, so "a " and " a" count as one keyword.
        const QString keyword = line.trimmed();
        if (keyword.isEmpty() || seen.contains(keyword))
            continue;
        seen.insert(keyword);
        keywords.append(keyword);
    }
    return keywords;
}

} // namespace collect
