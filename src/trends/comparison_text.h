#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace trends {

// The web tools stop at five; ten lines are still told apart by colour.
inline constexpr int most_series = 10;

// One line of the chart: its keywords summed, named as they were typed ("加盟+连锁").
struct SeriesSpec {
    QString name;
    QStringList keywords;

    bool operator==(const SeriesSpec&) const = default;
};

struct ParsedComparison {
    std::vector<SeriesSpec> series; // at most most_series
    QStringList left_out;           // the names of the series past most_series, in their order
};

// `创业, 加盟+连锁`: a comma (or the Chinese ，, 、 or a line break) separates series, a plus (or ＋) sums synonyms
// into one. Blanks around a part are trimmed, empty parts dropped, a keyword given twice within a series counted
// once and a series given twice (the same keywords in any order) shown once.
ParsedComparison parse_comparison(const QString& text);

// Each keyword a series of its own, as chosen in a list (a keyword may hold a comma or a plus): trimmed, blanks
// dropped, each once, at most most_series.
ParsedComparison keyword_series(const QStringList& keywords);

// The text parse_comparison() reads back as `series` (unless a keyword holds a separator).
QString comparison_text(const std::vector<SeriesSpec>& series);

} // namespace trends
