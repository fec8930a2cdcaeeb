/*
 * Times the making of an .xlsx and a .csv file in memory, and takes openpyxl's times from a Python
 * script run as a child process. All three use one table, built at first use from generated
 * findings and kept. For the script the table is first written to a temporary file, and the
 * seconds it prints are then read back, one number per iteration.
 */
#include "collect/batch_table.h"
#include "collect/csv_file.h"
#include "collect/xlsx_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

// An Excel workbook of 10,000 batch rows beside the CSV of the same rows and beside Python's openpyxl writing the
// same workbook (its own time per repetition, so that its start-up is not counted).
namespace {

constexpr int row_count = 10000;

const QList<QStringList>& bench_table() {
    static const QList<QStringList> table = [] {
        std::vector<search::Findings> records;
        for (int i = 0; i < row_count; ++i) {
            search::Findings found;
            found.keyword = QStringLiteral("关键字%1").arg(i);
            // Totals run from 1000 to 10999, so no two rows share one, while the biz figures
            // repeat every 700 rows.
            found.total = QString::number(1000 + i);
            found.biz = QString::number(i % 700);
            found.verdict = search::verdict_text(i % 3 != 0);
            found.similar = {QStringLiteral("创业项目"), QStringLiteral("大学生创业")};
            found.exact = {QStringLiteral("创业加盟"), QStringLiteral("网上创业")};
            found.regions = {QStringLiteral("北京"), QStringLiteral("广东")};
            found.volumes = {QStringLiteral("812"), QStringLiteral("640")};
            records.push_back(found);
        }
        return collect::batch_table(records);
    }();
    return table;
}

void xlsx_10000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(collect::xlsx_file_bytes(bench_table(), QStringLiteral("关键字")));
}

void csv_10000(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(collect::csv_file_bytes(bench_table()));
}

void openpyxl_10000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rows.tsv"));
    QFile rows(path);
    if (!rows.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the rows");
        return;
    }
    for (const QStringList& row : bench_table())
        rows.write((row.join(u'\t') + u'\n').toUtf8());
    // Closing writes out what QFile still buffers; the script must find the whole table when it
    // opens the path.
    rows.close();
    // The last argument is the iteration count, 5 as registered below, which tells the script how
    // many times the loop will ask for.
    const std::string command = "/usr/bin/python3 " BENCH_SOURCE_DIR "/workbook_writing.py " + path.toStdString() +
                                " " + std::to_string(state.max_iterations);
    FILE* output = popen(command.c_str(), "r");
    if (!output) {
        state.SkipWithError("cannot start python3");
        return;
    }
    for (auto _ : state) {
        double seconds = 0;
        // Blocks until the script prints its next number, and fails if its output ends first.
        if (std::fscanf(output, "%lf", &seconds) != 1) {
            // Leaves the loop with break, not return, so that pclose still runs.
            state.SkipWithError("python3 gave no time (is python3-openpyxl installed?)");
            break;
        }
        state.SetIterationTime(seconds);
    }
    // Waits for the script to end; the temporary folder is removed only after that, when the
    // function returns.
    pclose(output);
}

} // namespace

BENCHMARK(xlsx_10000)->Unit(benchmark::kMillisecond);
BENCHMARK(csv_10000)->Unit(benchmark::kMillisecond);
// UseManualTime makes the reported time the one given to SetIterationTime, not the time spent
// waiting on the pipe.
BENCHMARK(openpyxl_10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
