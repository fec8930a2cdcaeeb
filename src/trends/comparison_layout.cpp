/*
 * Turns a Comparison into a picture with its positions in pixels, and tells which day or legend
 * entry lies under a point of it. The layout works inwards from the edges: title and measure name
 * at the top, legend at the bottom, the plot in the height left between them. The values shown
 * then give the scale and its ticks, the widest tick label decides the plot's left edge, and only
 * after that can days be placed across it. Hidden series keep their legend entry but have no part
 * in the scale.
 */
#include "trends/comparison_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace trends {

namespace {

constexpr qreal margin = 12;
constexpr qreal swatch_width = 22;
constexpr qreal entry_gap = 18;

bool shown(const std::vector<bool>& hidden, std::size_t series) {
    return series >= hidden.size() || !hidden[series];
}

// Where a value goes up the plot: linear from 0 to `high`, or logarithmic from `low` to `high`.
struct ValueScale {
    bool log = false;
    double low = 0;
    double high = 10;
    qreal top = 0;
    qreal bottom = 0;

    // On a logarithmic axis equal factors take equal heights: with `low` 10 and `high` 1000, the
    // value 100 lies halfway up. This needs `low` above 0 and below `high`, which value_scale()
    // sees to, and `top` and `bottom` set before the first call.
    qreal y(double value) const {
        if (log) {
            if (value <= 0)
                return bottom;
            return bottom -
                   (bottom - top) * (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low));
        }
        return bottom - (bottom - top) * std::max(value, 0.0) / high;
    }
};

struct Extremes {
    double highest = 0;
    double lowest_positive = 0; // 0 when no value is above 0
};

Extremes extremes(const Comparison& comparison, const std::vector<bool>& hidden) {
    Extremes found;
    for (std::size_t i = 0; i < comparison.series.size(); ++i) {
        if (!shown(hidden, i))
            continue;
        for (const std::optional<double>& value : comparison.series[i].values) {
            if (!value)
                continue;
            found.highest = std::max(found.highest, *value);
            // The 0 stands for "none found yet", so the first positive value is taken whatever its
            // size. Zeros are passed over because they have no logarithm.
            if (*value > 0 && (found.lowest_positive == 0 || *value < found.lowest_positive))
                found.lowest_positive = *value;
        }
    }
    return found;
}

QString tick_label(double value, const ComparisonOptions& options) {
    // Ticks below 1, such as 0.1 or 0.01 on a logarithmic axis, would round to 0 as counts, so
    // they keep their digits.
    const QString number = value >= 1 ? count_label(qint64(std::llround(value))) : QString::number(value, 'g', 3);
    return options.measure == Measure::share && options.scale == Scale::absolute ? number + u'%' : number;
}

// The scale and its ticks, y still to be set from the plot's top and bottom.
ValueScale value_scale(const Extremes& found, const ComparisonOptions& options, int most_intervals,
                       std::vector<double>& ticks) {
    ValueScale scale;
    // Without a value above 0 there is no power of ten to start from, and the axis is linear even
    // with log_axis set.
    if (options.log_axis && found.lowest_positive > 0) {
        scale.log = true;
        // Values from 30 to 4500 give an axis from 10 to 10000 with ticks at 10, 100, 1000 and
        // 10000. If the values are all 100, floor and ceil meet, and the top moves up to 1000 so
        // that y() does not divide by 0.
        scale.low = std::pow(10.0, std::floor(std::log10(found.lowest_positive)));
        scale.high = std::pow(10.0, std::ceil(std::log10(found.highest)));
        if (scale.high <= scale.low)
            scale.high = scale.low * 10;
        // The factor 1.0001 keeps the last tick when repeated multiplication drifts slightly above
        // the top.
        for (double power = scale.low; power <= scale.high * 1.0001; power *= 10)
            ticks.push_back(power);
        return scale;
    }
    // Rounded up so that the top is not below the largest value: 4321 in at most 5 intervals gives
    // a step of 1000 and a top of 5000. count_axis() reckons with at least 10, so a plot of zeros
    // or gaps still has a top above 0.
    const CountAxis axis = count_axis(qint64(std::ceil(found.highest)), most_intervals);
    scale.high = double(axis.top);
    for (qint64 value = 0; value <= axis.top; value += axis.step)
        ticks.push_back(double(value));
    return scale;
}

// The entries left to right, a new row when one would pass `right`; the bottom of the last row.
qreal lay_out_legend(const Comparison& comparison, const std::vector<bool>& hidden, qreal left, qreal right,
                     qreal bottom, const LabelMetrics& metrics, std::vector<LegendEntry>& legend) {
    const qreal line = metrics.height + 4;
    std::vector<qreal> widths;
    for (const ComparedSeries& series : comparison.series)
        widths.push_back(swatch_width + 6 + metrics.width(series.name));
    // Rows are counted first, so that the legend sits at the bottom and the plot takes the rest.
    int rows = comparison.series.empty() ? 0 : 1;
    // An entry wider than a whole row stays at the row's start, as `x > left` fails there, instead
    // of leaving an empty row before it. Three entries 100 wide between 12 and 300 would start at
    // 12, 130 and 248; the third would end at 348, so it opens a second row.
    for (qreal x = left; const qreal width : widths) {
        if (x > left && x + width > right) {
            ++rows;
            x = left;
        }
        x += width + entry_gap;
    }
    const qreal top = bottom - rows * line;
    qreal x = left, y = top;
    for (std::size_t i = 0; i < comparison.series.size(); ++i) {
        // Must break rows by the same test as the count above, or the entries would not end at
        // `bottom`.
        if (x > left && x + widths[i] > right) {
            x = left;
            y += line;
        }
        const ComparedSeries& series = comparison.series[i];
        LegendEntry entry;
        entry.box = QRectF(x, y, widths[i], line);
        entry.swatch = QRectF(x, y + line / 2 - 2, swatch_width, 4);
        entry.label = {QRectF(x + swatch_width + 6, y, widths[i] - swatch_width - 6, line), series.name};
        entry.colour = series.colour;
        entry.hidden = !shown(hidden, i);
        legend.push_back(entry);
        x += widths[i] + entry_gap;
    }
    return top;
}

SeriesLine series_line(const ComparedSeries& series, bool hidden, const ComparisonPicture& picture,
                       const ValueScale& scale) {
    SeriesLine line{series.name, series.colour, hidden, {}};
    if (hidden)
        return line;
    LinePiece piece;
    for (std::size_t day = 0; day < series.values.size(); ++day) {
        if (!series.values[day]) {
            // The exchange leaves an empty piece for the next run, and a second gap in a row adds
            // nothing. Values 5, gap, gap, 7, 8 give one piece of one point and one of two.
            if (!piece.empty())
                line.pieces.push_back(std::exchange(piece, {}));
            continue;
        }
        piece.emplace_back(picture.x_of(int(day)), scale.y(*series.values[day]));
    }
    if (!piece.empty())
        line.pieces.push_back(std::move(piece));
    return line;
}

} // namespace

// 加盟+连锁 comes to 4 × 13 + 7.8 = 59.8 pixels. The full width starts at U+2E80, where the CJK blocks
// begin, so fullwidth punctuation has it too.
LabelMetrics estimated_metrics() {
    constexpr qreal em = 13;
    return {[](const QString& text) {
                qreal width = 0;
                for (const QChar c : text)
                    width += c.unicode() >= 0x2e80 ? em : 0.6 * em;
                return width;
            },
            1.3 * em};
}

ComparisonPicture comparison_picture(const Comparison& comparison, const QString& title, const QSizeF& size,
                                     const std::vector<bool>& hidden, const LabelMetrics& metrics) {
    ComparisonPicture picture;
    picture.size = size;
    picture.day_count = comparison.day_count();
    const qreal line = metrics.height;
    picture.title = {QRectF(margin, margin / 2, size.width() - 2 * margin, 1.8 * line), title};
    picture.measure = {QRectF(margin, picture.title.box.bottom(), size.width() - 2 * margin, line),
                       measure_name(comparison.options)};
    const qreal legend_top = lay_out_legend(comparison, hidden, margin, size.width() - margin,
                                            size.height() - margin / 2, metrics, picture.legend);
    const qreal plot_top = picture.measure.box.bottom() + line / 2;
    // The space kept above the legend is for the day labels. In a very low picture the plot still
    // gets 1 pixel of height, so its top stays above its bottom.
    const qreal plot_bottom = std::max(plot_top + 1, legend_top - 1.5 * line - margin / 2);

    const Extremes found = extremes(comparison, hidden);
    std::vector<double> tick_values;
    ValueScale scale =
        value_scale(found, comparison.options, int((plot_bottom - plot_top) / (2.2 * line)), tick_values);
    // The tick values needed only the plot's height; the edges must be in place before scale.y()
    // is called below.
    scale.top = plot_top;
    scale.bottom = plot_bottom;
    qreal widest = 0;
    for (const double value : tick_values) {
        picture.value_ticks.push_back({scale.y(value), tick_label(value, comparison.options)});
        widest = std::max(widest, metrics.width(picture.value_ticks.back().label));
    }
    const qreal left = margin + widest + margin / 2;
    const qreal right = std::max(left + 1, size.width() - margin - line);
    picture.plot = QRectF(QPointF(left, plot_top), QPointF(right, plot_bottom));

    // Leaves before the division by day_count. Such a picture has a legend and value ticks, but
    // `lines` is empty and cannot be indexed by series.
    if (picture.day_count == 0) {
        picture.note = {picture.plot, QStringLiteral("所选范围内没有记录")};
        return picture;
    }
    picture.day_width = picture.plot.width() / picture.day_count;
    picture.line_width = picture.day_width < 3 ? 1 : 2;
    for (const DateTick& tick : date_ticks(comparison.first, comparison.last, picture.x_of(0), picture.day_width,
                                           margin, size.width() - margin, metrics))
        picture.day_ticks.push_back({picture.x_of(int(comparison.first.daysTo(tick.day))), tick.label});
    for (std::size_t i = 0; i < comparison.series.size(); ++i)
        picture.lines.push_back(series_line(comparison.series[i], !shown(hidden, i), picture, scale));
    // Hidden series are asked too: with all of them hidden the plot is empty but gets no note,
    // since the range does have values.
    const auto has_value = [](const ComparedSeries& series) {
        return std::any_of(series.values.begin(), series.values.end(), [](const auto& value) { return bool(value); });
    };
    if (std::none_of(comparison.series.begin(), comparison.series.end(), has_value))
        picture.note = {picture.plot, QStringLiteral("所选范围内没有记录")};
    return picture;
}

std::optional<int> day_under(const ComparisonPicture& picture, qreal x) {
    if (picture.day_count == 0 || x < picture.plot.left() || x >= picture.plot.right())
        return std::nullopt;
    // With days 100 pixels wide, an x 250 pixels into the plot gives day 2. The clamp catches a
    // quotient that rounds up to day_count just before the right edge.
    return std::clamp(int(std::floor((x - picture.plot.left()) / picture.day_width)), 0, picture.day_count - 1);
}

QStringList day_values(const Comparison& comparison, int day) {
    QStringList lines{comparison.day(day).toString(QStringLiteral("yyyy-MM-dd"))};
    for (const ComparedSeries& series : comparison.series) {
        // A day outside the series' values reads as a gap instead of indexing past the end.
        const std::optional<double>& value =
            day >= 0 && std::size_t(day) < series.values.size() ? series.values[std::size_t(day)] : std::nullopt;
        lines.append(series.name + QStringLiteral("：") +
                     (value ? value_text(*value, comparison.options) : QStringLiteral("无记录")));
    }
    return lines;
}

std::optional<std::size_t> legend_entry_at(const ComparisonPicture& picture, const QPointF& point) {
    for (std::size_t i = 0; i < picture.legend.size(); ++i)
        if (picture.legend[i].box.contains(point))
            return i;
    return std::nullopt;
}

} // namespace trends
