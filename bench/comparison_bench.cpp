// 趋势对比 at its largest: ten keywords over three years of daily records, compared, laid out and drawn as one frame
// of the chart, against a floor of the same ten lines drawn straight with QPainter.
#include "history/comparison_painting.h"
#include "trends/comparison_layout.h"
#include "trends/comparison_svg.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int keywords = 10;
constexpr int days = 3 * 365;
const QSizeF frame(960, 480);

// Each keyword a seasonal wave with noise, a day in ten without a record.
struct Histories {
    std::vector<trends::SeriesSpec> series;
    trends::KeywordDays days;

    Histories() {
        QRandomGenerator random(36);
        const QDate first(2024, 1, 1);
        for (int k = 0; k < keywords; ++k) {
            const QString keyword = QStringLiteral("关键字%1").arg(k + 1);
            series.push_back({keyword, {keyword}});
            std::vector<trends::DayCounts>& own = this->days[keyword];
            for (int day = 0; day < ::days; ++day) {
                if (random.bounded(10) == 0)
                    continue;
                const double wave = 1 + 0.5 * std::sin(day / 58.0 + k);
                const qint64 total = qint64((k + 1) * 300 * wave) + random.bounded(200);
                own.push_back({first.addDays(day), total, total * random.bounded(10, 60) / 100});
            }
        }
    }
};

const Histories& histories() {
    static const Histories made;
    return made;
}

trends::Comparison compared() {
    return trends::compare(histories().series, histories().days, {});
}

void comparison_values(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(compared());
}

// What the chart does when a measure or a range is chosen: the values, their layout and a frame painted.
void comparison_frame(benchmark::State& state) {
    QImage image(frame.toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        const trends::ComparisonPicture picture = trends::comparison_picture(
            compared(), QStringLiteral("十个关键字的趋势对比"), frame, {}, trends::estimated_metrics());
        QPainter painter(&image);
        history::paint_comparison(painter, picture);
    }
}

// What a repaint does (the mouse over the chart, a window uncovered): the picture laid out already.
void comparison_repaint(benchmark::State& state) {
    QImage image(frame.toSize(), QImage::Format_RGB32);
    const trends::ComparisonPicture picture = trends::comparison_picture(
        compared(), QStringLiteral("十个关键字的趋势对比"), frame, {}, trends::estimated_metrics());
    for (auto _ : state) {
        QPainter painter(&image);
        history::paint_comparison(painter, picture);
    }
}

// The same on a screen of twice the pixels each way (a device pixel ratio of 2).
void comparison_repaint_at_twice(benchmark::State& state) {
    QImage image(frame.toSize() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    const trends::ComparisonPicture picture = trends::comparison_picture(
        compared(), QStringLiteral("十个关键字的趋势对比"), frame, {}, trends::estimated_metrics());
    for (auto _ : state) {
        QPainter painter(&image);
        history::paint_comparison(painter, picture);
    }
}

// The same ten lines with the same pen, as QPainter draws them given the points and nothing else.
void raw_polylines(benchmark::State& state) {
    QImage image(frame.toSize(), QImage::Format_RGB32);
    const trends::ComparisonPicture picture = trends::comparison_picture(
        compared(), QStringLiteral("十个关键字的趋势对比"), frame, {}, trends::estimated_metrics());
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        for (const trends::SeriesLine& line : picture.lines) {
            painter.setPen(
                QPen(QColor::fromString(line.colour), picture.line_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            for (const trends::LinePiece& piece : line.pieces)
                painter.drawPolyline(piece.data(), int(piece.size()));
        }
    }
}

void comparison_svg(benchmark::State& state) {
    const trends::ComparisonPicture picture = trends::comparison_picture(
        compared(), QStringLiteral("十个关键字的趋势对比"), frame, {}, trends::estimated_metrics());
    for (auto _ : state)
        benchmark::DoNotOptimize(trends::comparison_svg(picture));
}

BENCHMARK(comparison_values)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_repaint_at_twice)->Unit(benchmark::kMillisecond);
BENCHMARK(raw_polylines)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_svg)->Unit(benchmark::kMillisecond);

} // namespace
