#include "collect/batch_dialog.h"
#include "collecting_window.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>

// A batch of 100 keywords from the batch dialog, pause 0, beside the same 100 keywords searched one by one from
// 按钮1: both against the stand-in in this process, in the same window.
namespace {

constexpr int keyword_count = 100;

QStringList bench_keywords() {
    QStringList keywords;
    for (int i = 1; i <= keyword_count; ++i)
        keywords.append(QStringLiteral("关键字%1").arg(i));
    return keywords;
}

void batch_of_100(benchmark::State& state) {
    CollectingWindow window;
    auto* dialog = window.open_dialog<collect::BatchDialog>(QStringLiteral("批量采集…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->setPlainText(bench_keywords().join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("start"));
    for (auto _ : state) {
        start->click();
        while (dialog->batch().running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (dialog->batch().findings().size() != keyword_count)
            state.SkipWithError("the batch did not find every keyword");
        window.clear();
        state.ResumeTiming();
    }
}

void single_searches_100(benchmark::State& state) {
    CollectingWindow window;
    QPushButton* search = window.search_button();
    const QStringList keywords = bench_keywords();
    for (auto _ : state) {
        for (const QString& keyword : keywords) {
            window.keyword_box()->setText(keyword);
            search->click();
            // Back in the event loop, as after a user's click: the window repaints its new row and lists, as it
            // does between the keywords of a batch.
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        if (window.rows() != keyword_count)
            state.SkipWithError("the searches did not add a row per keyword");
        window.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(batch_of_100)->Unit(benchmark::kMillisecond);
BENCHMARK(single_searches_100)->Unit(benchmark::kMillisecond);
