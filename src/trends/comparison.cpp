/*
 * Turns daily keyword counts into series that can be drawn side by side. compare() first settles
 * one span of days for all series, then sums each series' keywords day by day, turns each sum into
 * the chosen measure and, if asked, rescales the result to an index. A day without a usable value
 * stays an empty optional through all these steps, so it shows as a gap and not as zero. The text
 * functions below follow the same options, so labels agree with the values. Each keyword's days
 * must be sorted by date.
 */
#include "trends/comparison.h"

#include "trends/series_palette.h"

#include <algorithm>

namespace trends {

namespace {

// The first and last day any keyword of the series has a record of; invalid when none has.
std::pair<QDate, QDate> recorded_span(const std::vector<SeriesSpec>& series, const KeywordDays& days) {
    // Both start invalid and are set by the first keyword with records; after that they only
    // widen.
    QDate first, last;
    for (const SeriesSpec& one : series)
        for (const QString& keyword : one.keywords)
            if (const auto found = days.find(keyword); found != days.end() && !found->second.empty()) {
                if (!first.isValid() || found->second.front().day < first)
                    first = found->second.front().day;
                if (!last.isValid() || found->second.back().day > last)
                    last = found->second.back().day;
            }
    return {first, last};
}

std::pair<QDate, QDate> shown_span(const std::vector<SeriesSpec>& series, const KeywordDays& days,
                                   const DayRange& range) {
    auto [first, last] = recorded_span(series, days);
    switch (range.kind) {
    case DayRange::Kind::last_days:
        // Counted back from the last recorded day, not from today, with both ends included: 7 days
        // ending on 10 March start on 4 March. Zero or a negative number counts as 1.
        if (last.isValid())
            first = last.addDays(1 - std::clamp(range.days, 1, most_days));
        break;
    case DayRange::Kind::between:
        // The two ends may come in either order. A span that is too long keeps its start and loses
        // its end; if either date is invalid, the recorded span stands.
        if (range.from.isValid() && range.to.isValid()) {
            first = std::min(range.from, range.to);
            last = std::min(std::max(range.from, range.to), first.addDays(most_days - 1));
        }
        break;
    case DayRange::Kind::all:
        break;
    }
    return {first, last};
}

// The keywords' counts added up day by day over the range; a gap on any day one of them lacks.
std::vector<std::optional<DayCounts>> summed_days(const QStringList& keywords, const KeywordDays& days, QDate first,
                                                  int count) {
    std::vector<std::optional<DayCounts>> sums(std::size_t(std::max(count, 0)));
    std::vector<int> present(sums.size(), 0);
    for (const QString& keyword : keywords) {
        const std::vector<DayCounts>& own = days.at(keyword);
        // Starting at the first day not before `first` keeps the index below from being negative;
        // the sorted order also lets the loop stop at the first day past the range.
        auto from = std::lower_bound(own.begin(), own.end(), first,
                                     [](const DayCounts& day, QDate wanted) { return day.day < wanted; });
        for (auto day = from; day != own.end(); ++day) {
            const qint64 index = first.daysTo(day->day);
            if (index >= count)
                break;
            std::optional<DayCounts>& sum = sums[std::size_t(index)];
            if (!sum)
                sum = DayCounts{day->day, 0, 0};
            sum->total += day->total;
            sum->biz += day->biz;
            ++present[std::size_t(index)];
        }
    }
    // Keywords with 10 and 20 on one day give 30; if only one has a record of the next day, that
    // day becomes a gap, since a partial sum would look like a fall.
    for (std::size_t i = 0; i < sums.size(); ++i)
        if (present[i] != int(keywords.size()))
            sums[i].reset();
    return sums;
}

std::optional<double> measured(const std::optional<DayCounts>& day, Measure measure) {
    if (!day)
        return std::nullopt;
    switch (measure) {
    case Measure::total:
        return double(day->total);
    case Measure::biz:
        return double(day->biz);
    case Measure::share:
    default:
        // 30 out of 120 gives 25.0. A day with a total of zero has no share, so it becomes a gap
        // instead of a division by zero.
        return day->total > 0 ? std::optional(100.0 * double(day->biz) / double(day->total)) : std::nullopt;
    }
}

// The first value above zero becomes 100: 0, gap, 50, 75 turns into 0, gap, 100, 150. With no such
// value there is nothing to divide by, and the whole series becomes gaps, zeros included.
void index_values(std::vector<std::optional<double>>& values) {
    const auto base = std::find_if(values.begin(), values.end(), [](const auto& value) { return value && *value > 0; });
    if (base == values.end()) {
        std::fill(values.begin(), values.end(), std::nullopt);
        return;
    }
    // A copy, because the loop overwrites the base itself with 100 and the later values must still
    // be divided by the old one.
    const double first = **base;
    for (std::optional<double>& value : values)
        if (value)
            *value = *value * 100.0 / first;
}

} // namespace

Comparison compare(const std::vector<SeriesSpec>& series, const KeywordDays& days, const ComparisonOptions& options) {
    Comparison comparison;
    comparison.options = options;
    std::tie(comparison.first, comparison.last) = shown_span(series, days, options.range);
    const int count = comparison.day_count();
    for (std::size_t i = 0; i < series.size(); ++i) {
        // The colour goes by position in the list, so a series without any records still uses up
        // its own.
        ComparedSeries compared{series[i].name, series_colour(i), {}, {}, {}};
        for (const QString& keyword : series[i].keywords) {
            const auto found = days.find(keyword);
            (found != days.end() && !found->second.empty() ? compared.keywords : compared.missing).append(keyword);
        }
        // Sized even when no keyword has records, so every series has one entry per day of the
        // span, here all gaps.
        compared.values.resize(std::size_t(count));
        if (!compared.keywords.isEmpty()) {
            const std::vector<std::optional<DayCounts>> sums =
                summed_days(compared.keywords, days, comparison.first, count);
            std::transform(sums.begin(), sums.end(), compared.values.begin(),
                           [&options](const auto& day) { return measured(day, options.measure); });
            if (options.scale == Scale::indexed)
                index_values(compared.values);
        }
        comparison.series.push_back(std::move(compared));
    }
    return comparison;
}

QString value_text(double value, const ComparisonOptions& options) {
    // Checked before the measure: an indexed share is relative to its base, so it takes no percent
    // sign.
    if (options.scale == Scale::indexed)
        return QString::number(value, 'f', 1);
    if (options.measure == Measure::share)
        return QString::number(value, 'f', 2) + u'%';
    return QString::number(qint64(value));
}

QString comparison_title(const std::vector<SeriesSpec>& series) {
    QStringList names;
    for (const SeriesSpec& one : series)
        names << QStringLiteral("「") + one.name + QStringLiteral("」");
    // Series A and B give 「A」、「B」的趋势对比; an empty list gives the bare title.
    return names.isEmpty() ? QStringLiteral("趋势对比") : names.join(u'、') + QStringLiteral("的趋势对比");
}

QString measure_name(const ComparisonOptions& options) {
    QString name = options.measure == Measure::total ? QStringLiteral("昨日查询数量")
                   : options.measure == Measure::biz ? QStringLiteral("明确需求数量")
                                                     : QStringLiteral("明确需求占比");
    if (options.scale == Scale::indexed)
        name += QStringLiteral("（指数，首日 = 100）");
    else if (options.measure == Measure::share)
        name += QStringLiteral("（%）");
    return name;
}

} // namespace trends
