/*
 * Lays the comparison out as rows of text, a column per series, in the same order as the chart's
 * series. A range without days gives the header row alone.
 */
#include "trends/comparison_table.h"

namespace trends {

QList<QStringList> comparison_rows(const Comparison& comparison) {
    QList<QStringList> rows;
    QStringList header{QStringLiteral("日期")};
    for (const ComparedSeries& series : comparison.series)
        header.append(series.name);
    rows.append(header);
    for (int day = 0; day < comparison.day_count(); ++day) {
        QStringList row{comparison.day(day).toString(Qt::ISODate)};
        for (const ComparedSeries& series : comparison.series) {
            // Read without a bounds check, so each series must hold day_count() values, gaps
            // included.
            const std::optional<double>& value = series.values[std::size_t(day)];
            // A gap becomes an empty cell, which stays distinct from a recorded 0.
            QString text = value ? value_text(*value, comparison.options) : QString();
            // A spreadsheet reads a bare number as a number.
            if (comparison.options.measure == Measure::share && comparison.options.scale == Scale::absolute)
                text.remove(u'%');
            row.append(text);
        }
        rows.append(row);
    }
    return rows;
}

} // namespace trends
