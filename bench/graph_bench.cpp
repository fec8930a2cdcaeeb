// The keyword graph of a generated 10,000-keyword mining run: laid out (the layout alone, and everything the
// dialog's worker does), and drawn frame by frame while panning, at the whole graph, at the picture's own size and
// closer, in a view of 1000 x 700 (offscreen unless QT_QPA_PLATFORM says otherwise).
#include "collect/keyword_graph_dialog.h"
#include "collect/keyword_graph_view.h"
#include "generated_run.h"
#include "keyword_graph/graph_picture.h"
#include "keyword_graph/graph_svg.h"
#include "keyword_graph/radial_layout.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>

namespace {

constexpr int run_keywords = 10000;

const keyword_graph::KeywordGraph& run_graph() {
    static const keyword_graph::KeywordGraph graph = keyword_graph::mining_graph(generated_run(run_keywords, 5));
    return graph;
}

void graph_layout_10000(benchmark::State& state) {
    const keyword_graph::KeywordGraph& graph = run_graph();
    qint64 largest = 0;
    for (const keyword_graph::GraphNode& node : graph.nodes)
        largest = std::max(largest, node.total);
    std::vector<qreal> radii;
    for (const keyword_graph::GraphNode& node : graph.nodes)
        radii.push_back(keyword_graph::node_radius(node.total, largest));
    for (auto _ : state)
        benchmark::DoNotOptimize(keyword_graph::radial_layout(graph, radii, keyword_graph::node_gap));
    // How compact it is: the outer circle against the least circle that would hold every node side by side.
    const keyword_graph::RadialLayout layout = keyword_graph::radial_layout(graph, radii, keyword_graph::node_gap);
    qreal side_by_side = 0;
    for (qreal radius : radii)
        side_by_side += 2 * radius + keyword_graph::node_gap;
    state.counters["outer_radius"] = layout.rings.back();
    state.counters["least_radius"] = side_by_side / (2 * std::numbers::pi);
    state.counters["levels"] = double(layout.rings.size());
}
BENCHMARK(graph_layout_10000)->Unit(benchmark::kMillisecond);

// What the dialog's worker does for a run: the picture, layout included, and the rows of 查看数据.
void graph_picture_10000(benchmark::State& state) {
    for (auto _ : state) {
        keyword_graph::KeywordGraph graph = run_graph();
        benchmark::DoNotOptimize(keyword_graph::graph_rows(graph));
        benchmark::DoNotOptimize(keyword_graph::graph_picture(std::move(graph), QString()));
    }
}
BENCHMARK(graph_picture_10000)->Unit(benchmark::kMillisecond);

// What a report of the run inlines: the picture made and written as SVG text.
void graph_svg_10000(benchmark::State& state) {
    for (auto _ : state) {
        const QByteArray svg = keyword_graph::graph_svg(keyword_graph::graph_picture(run_graph(), QString()));
        benchmark::DoNotOptimize(svg.data());
        state.counters["bytes"] = double(svg.size());
    }
}
BENCHMARK(graph_svg_10000)->Unit(benchmark::kMillisecond);

// One frame of the view, moved a few pixels before each, as a drag asks for: painted into an image of the
// backing store's format, as a frame of the window is.
void graph_frame(benchmark::State& state) {
    collect::KeywordGraphView view;
    view.resize(1000, 700);
    view.set_picture(
        std::make_shared<keyword_graph::GraphPicture>(keyword_graph::graph_picture(run_graph(), QString())));
    if (state.range(0) > 0) {
        view.centre_on(run_graph().nodes.size() / 2); // on the outer circles, where the nodes crowd
        view.zoom_by(qreal(state.range(0)) / 100 / view.zoom());
    }
    QImage frame_image(view.size(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        view.pan_by(QPointF(frame % 40 < 20 ? 7 : -7, 3 * (frame % 2 ? 1 : -1)));
        view.render(&frame_image);
        ++frame;
    }
    state.counters["zoom"] = view.zoom();
}
// 0: the whole graph; then zooms of 0.25, 1 (the picture's own size) and 2 (every label) over a keyword halfway
// through the run.
BENCHMARK(graph_frame)->Arg(0)->Arg(25)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The window's longest stall while the dialog gets a run of 10,000 keywords, as 需求图谱… gives it (the graph made
// from the run on the window's thread, laid out on the dialog's worker), shows it and is panned for 30 frames.
void graph_window_stall_10000(benchmark::State& state) {
    const std::vector<collect::MinedKeyword> run = generated_run(run_keywords, 5);
    double longest = 0;
    for (auto _ : state) {
        collect::KeywordGraphDialog dialog(QStringLiteral("图谱"),
                                           {[](const QString&) { return QString(); }, [](const QString&) {}}, nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        QEventLoop shown;
        QObject::connect(&dialog, &collect::KeywordGraphDialog::graph_shown, &shown, &QEventLoop::quit);
        const StallMeter meter;
        dialog.show_graph(keyword_graph::mining_graph(run), QString());
        shown.exec();
        for (int frame = 0; frame < 30; ++frame) {
            dialog.view()->pan_by(QPointF(7, 3));
            QCoreApplication::processEvents();
        }
        longest = std::max(longest, meter.longest_ms());
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(graph_window_stall_10000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
