// 趋势对比 at its largest: ten keywords over three years of daily records, compared, laid out and drawn as one frame
// of the chart, against a floor of the same ten lines drawn straight with QPainter; and the window's longest stall
// while the comparison of the ten is opened on a history file.
#include "counted_search.h"
#include "history/comparison_chart.h"
#include "history/comparison_dialog.h"
#include "history/comparison_painting.h"
#include "history/history_dialog.h"
#include "stall_meter.h"
#include "store/history_store.h"
#include "trends/comparison_layout.h"
#include "trends/comparison_svg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

// The same ten keywords' three years in a history file: 历史与趋势 open on it, 趋势对比 of the ten opened, its table
// shown and the measure changed, while the window's longest stretch without its event loop is measured.
void window_stall_opening_the_comparison(benchmark::State& state) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        history::Store store(path);
        store.open();
        for (const auto& [keyword, own] : histories().days)
            for (const trends::DayCounts& day : own) {
                store.append(counted_search(keyword, int(day.total), int(day.biz)),
                             QDateTime(day.day.addDays(1), QTime(9, 0)));
            }
    }
    QStringList keywords;
    for (const trends::SeriesSpec& series : histories().series)
        keywords << series.name;
    const history::HistoryDialog::Actions actions{[](const QString&) { return false; },
                                                  [](const QString&) { return QString(); }, [](const QString&) {},
                                                  [](const history::Failure&) {}};
    double longest = 0;
    for (auto _ : state) {
        history::HistoryDialog dialog(history::HistoryLocation(path), actions, QString(), nullptr);
        dialog.show();
        StallMeter meter;
        dialog.open_comparison(keywords);
        auto* comparison = dialog.findChild<history::ComparisonDialog*>();
        while (comparison->chart().comparison().day_count() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        comparison->findChild<QPushButton*>(QStringLiteral("查看数据"))->click();
        comparison->findChild<QComboBox*>(QStringLiteral("指标"))->setCurrentIndex(2);
        QCoreApplication::processEvents();
        longest = std::max(longest, meter.longest_ms());
    }
    state.counters["longest_stall_ms"] = longest;
}

BENCHMARK(comparison_values)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_repaint_at_twice)->Unit(benchmark::kMillisecond);
BENCHMARK(raw_polylines)->Unit(benchmark::kMillisecond);
BENCHMARK(comparison_svg)->Unit(benchmark::kMillisecond);
BENCHMARK(window_stall_opening_the_comparison)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
