#include "collect/batch_dialog.h"
#include "collect/mining_dialog.h"
#include "collecting_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

// A mining run of 1,000 keywords from the mining dialog, pause 0, beside a batch of the same 1,000 keywords from
// the batch dialog: both against the stand-in in this process, each in a window of its own, with the history on.
namespace {

constexpr int keyword_count = 1000;
// Outside the stand-in's graph of a few hundred keywords, most keywords hold an opportunity and list more: the run
// stops at the limit.
const QString seeds = QStringLiteral("手机\n电脑\n旅游\n美食");

// Resident memory, from /proc: the benchmarks run on Linux.
double resident_mb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 / (1024 * 1024) : 0;
}

void wait_while(const std::function<bool()>& running) {
    while (running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

collect::MiningDialog* mining_dialog(CollectingWindow& window) {
    auto* dialog = window.open_dialog<collect::MiningDialog>(QStringLiteral("挖掘长尾词…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->setPlainText(seeds);
    dialog->findChild<QSpinBox*>(QStringLiteral("depth"))->setValue(collect::deepest_mining_level);
    dialog->findChild<QSpinBox*>(QStringLiteral("keyword_limit"))->setValue(keyword_count);
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    return dialog;
}

struct MinedRun {
    QStringList keywords;
};

// What the mining run searches, for the batch, and the rows it adds: found by one run of its own.
const MinedRun& mined_run() {
    static const MinedRun run = [] {
        CollectingWindow window;
        collect::MiningDialog* dialog = mining_dialog(window);
        dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
        wait_while([dialog] { return dialog->runner().running(); });
        MinedRun mined;
        for (const collect::MinedKeyword& keyword : dialog->runner().run().mined)
            mined.keywords.append(keyword.found.keyword);
        return mined;
    }();
    return run;
}

// The largest growth of resident memory over one timed run; the keywords searched are checked after each.
template <typename Start, typename Running, typename Searched>
void measure(benchmark::State& state, CollectingWindow& window, Start start, Running running, Searched searched) {
    double growth = 0;
    for (auto _ : state) {
        const double before = resident_mb();
        start();
        wait_while(running);
        state.PauseTiming();
        growth = std::max(growth, resident_mb() - before);
        if (static_cast<qsizetype>(searched()) != mined_run().keywords.size()) {
            state.SkipWithError(("every keyword searched, but only " + std::to_string(searched())).c_str());
            break;
        }
        window.clear();
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = growth;
}

void mining_1000(benchmark::State& state) {
    if (mined_run().keywords.size() != keyword_count) {
        state.SkipWithError(("the seeds reached " + std::to_string(mined_run().keywords.size()) + " keywords").c_str());
        return;
    }
    CollectingWindow window;
    collect::MiningDialog* dialog = mining_dialog(window);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("start"));
    measure(
        state, window, [start] { start->click(); }, [dialog] { return dialog->runner().running(); },
        [dialog] { return dialog->runner().run().mined.size(); });
}

void batch_of_mined_1000(benchmark::State& state) {
    const QStringList& keywords = mined_run().keywords;
    CollectingWindow window;
    auto* dialog = window.open_dialog<collect::BatchDialog>(QStringLiteral("批量采集…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->setPlainText(keywords.join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("start"));
    measure(
        state, window, [start] { start->click(); }, [dialog] { return dialog->batch().running(); },
        [dialog] { return dialog->batch().findings().size(); });
}

} // namespace

BENCHMARK(mining_1000)->Unit(benchmark::kMillisecond);
BENCHMARK(batch_of_mined_1000)->Unit(benchmark::kMillisecond);
