/*
 * Converts between the text a user types and the list of series to compare. Parsing splits twice,
 * first into series and then into synonyms, and drops repeats before the limit is applied, so a
 * repeated series takes up no place.
 */
#include "trends/comparison_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace trends {

namespace {

QStringList parts(const QString& text, const QRegularExpression& separator) {
    QStringList kept;
    for (const QString& part : text.split(separator)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept;
}

QStringList sorted(QStringList keywords) {
    keywords.sort();
    return keywords;
}

} // namespace

ParsedComparison parse_comparison(const QString& text) {
    static const QRegularExpression series_separator(QStringLiteral("[,，、\\n]"));
    static const QRegularExpression synonym_separator(QStringLiteral("[+＋]"));
    ParsedComparison parsed;
    std::vector<QStringList> seen; // each series' keywords sorted, to tell a series given twice
    for (const QString& part : parts(text, series_separator)) {
        QStringList keywords = parts(part, synonym_separator);
        keywords.removeDuplicates();
        // A part of plus signs alone is not empty, yet holds no keyword.
        if (keywords.isEmpty())
            continue;
        // Sorted after the repeats are gone, so that 加盟+连锁 and 连锁+加盟+加盟 have the same key. The
        // series itself keeps the order typed first.
        QStringList key = sorted(keywords);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        SeriesSpec series{keywords.join(u'+'), keywords};
        if (int(parsed.series.size()) < most_series)
            parsed.series.push_back(std::move(series));
        else
            parsed.left_out.append(series.name);
    }
    return parsed;
}

ParsedComparison keyword_series(const QStringList& keywords) {
    ParsedComparison parsed;
    QStringList seen;
    for (const QString& keyword : keywords) {
        const QString trimmed = keyword.trimmed();
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        // Noted before the limit is checked, so a keyword past it is also listed in left_out just
        // once.
        seen.append(trimmed);
        if (int(parsed.series.size()) < most_series)
            parsed.series.push_back({trimmed, {trimmed}});
        else
            parsed.left_out.append(trimmed);
    }
    return parsed;
}

QString comparison_text(const std::vector<SeriesSpec>& series) {
    QStringList names;
    // Built from the keywords, not from the name: 创业 and the pair 加盟, 连锁 give "创业, 加盟+连锁".
    for (const SeriesSpec& one : series)
        names.append(one.keywords.join(u'+'));
    return names.join(QStringLiteral(", "));
}

} // namespace trends
