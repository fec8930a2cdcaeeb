#include "collect/batch_dialog.h"
#include "collecting_window.h"
#include "keyword_service_stub.h"
#include "stall_meter.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <chrono>

// The window's longest stretch without its event loop while four keywords are searched against a service that
// answers each post after 300 ms, as a distant one does: a batch, whose searches run on a thread of their own,
// beside the same four searched from 按钮1, on the window's thread, as every search once was.
namespace {

const QStringList keywords = {QStringLiteral("创业"), QStringLiteral("网店"), QStringLiteral("加盟"),
                              QStringLiteral("培训")};

KeywordServiceStub& slow_service() {
    static KeywordServiceStub* service = [] {
        auto* stub = new KeywordServiceStub;
        stub->reply_with_an_opportunity();
        stub->delay_replies(std::chrono::milliseconds(300));
        return stub;
    }();
    return *service;
}

void window_stall_during_a_batch(benchmark::State& state) {
    CollectingWindow window(slow_service().host());
    auto* dialog = window.open_dialog<collect::BatchDialog>(QStringLiteral("批量采集…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->setPlainText(keywords.join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
        while (dialog->batch().running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, meter.longest_ms());
    }
    state.counters["longest_stall_ms"] = longest;
}

void window_stall_during_searches_on_the_window_thread(benchmark::State& state) {
    CollectingWindow window(slow_service().host());
    double longest = 0;
    for (auto _ : state) {
        StallMeter meter;
        for (const QString& keyword : keywords) {
            window.keyword_box()->setText(keyword);
            window.search_button()->click();
            QCoreApplication::processEvents();
        }
        longest = std::max(longest, meter.longest_ms());
        window.clear();
    }
    state.counters["longest_stall_ms"] = longest;
}

} // namespace

BENCHMARK(window_stall_during_a_batch)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(window_stall_during_searches_on_the_window_thread)->Unit(benchmark::kMillisecond)->Iterations(1);
