#include "search/list_filling.h"
#include "synthetic_reply.h"
#include "web/charset.h"
#include "web/form_reply.h"

#include <QApplication>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

// A related-keyword reply processed as the search does it, against Python 3 doing the same on the same bytes.
namespace {

const std::string& reply_of(std::int64_t megabytes) {
    static std::map<std::int64_t, std::string> replies;
    std::string& reply = replies[megabytes];
    if (reply.empty())
        reply = synthetic_reply(static_cast<std::size_t>(megabytes) << 20);
    return reply;
}

// A list set up as the window's keyword lists are (one item height for all), shown on the offscreen screen.
std::unique_ptr<QListWidget> keyword_list() {
    auto list = std::make_unique<QListWidget>();
    list->setUniformItemSizes(true);
    list->resize(174, 438);
    list->show();
    QApplication::processEvents();
    return list;
}

// The reply as the transfer hands it over (copied, judged and cut), read as it came.
void ours(benchmark::State& state) {
    const std::string& reply = reply_of(state.range(0));
    const std::unique_ptr<QListWidget> list = keyword_list();
    for (auto _ : state) {
        list->addItems(
            search::run_entries(search::RunKind::ideographs,
                                web::form_reply("Content-Type: application/json;charset=UTF-8\r\n\r\n", reply)));
        state.PauseTiming();
        state.counters["entries"] = list->count();
        list->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same reply through WebRequest's GBK text, as every reply went before and a GBK reply still goes.
void gbk_path(benchmark::State& state) {
    const std::string& reply = reply_of(state.range(0));
    const std::unique_ptr<QListWidget> list = keyword_list();
    for (auto _ : state) {
        list->addItems(search::match_entries(search::ideograph_runs, web::utf8_to_gbk(reply)));
        state.PauseTiming();
        state.counters["entries"] = list->count();
        list->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

std::string written_to_temporary_file(const std::string& bytes) {
    char path[] = "/tmp/reply_bench_XXXXXX";
    const int descriptor = mkstemp(path);
    close(descriptor);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Python's own time per repetition, so that its start-up is not counted against it.
void python3(benchmark::State& state) {
    const std::string path = written_to_temporary_file(reply_of(state.range(0)));
    const std::string command =
        "python3 " BENCH_SOURCE_DIR "/reply_processing.py " + path + " " + std::to_string(state.max_iterations);
    FILE* output = popen(command.c_str(), "r");
    if (!output) {
        state.SkipWithError("cannot start python3");
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        long entries = 0;
        if (std::fscanf(output, "%lf %ld", &seconds, &entries) != 2) {
            state.SkipWithError("python3 gave no time");
            break;
        }
        state.SetIterationTime(seconds);
        state.counters["entries"] = static_cast<double>(entries);
    }
    pclose(output);
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(ours)->ArgName("MB")->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(gbk_path)->ArgName("MB")->Arg(1)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(python3)->ArgName("MB")->Arg(1)->Arg(5)->Arg(10)->Iterations(5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
