// Launches the program's probe and each floor's probe in turn, many times, and prints the medians of launch to
// first paint, launch to first complete frame and peak resident memory, with their ratios.
// Usage: launch_bench PROGRAM_PROBE MINIMAL_PROBE [RUNS [REALISTIC_PROBE]]. The platform comes from the
// environment (QT_QPA_PLATFORM, DISPLAY).
#include "probe_run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Medians {
    double first_paint_ms = 0;
    double first_frame_ms = 0;
    double peak_rss_mb = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Medians medians_of(const std::vector<ProbeRun>& runs) {
    std::vector<double> paints, frames, memories;
    for (const ProbeRun& run : runs) {
        paints.push_back(run.first_paint_ms);
        frames.push_back(run.first_frame_ms);
        memories.push_back(static_cast<double>(run.peak_rss_kb) / 1024);
    }
    return {median(paints), median(frames), median(memories)};
}

void print_row(const char* name, double ours, double floor, const char* unit) {
    std::printf("%-22s %10.1f %s %10.1f %s %8.2fx\n", name, ours, unit, floor, unit, ours / floor);
}

void print_table(int runs, const char* floor_name, const Medians& program, const Medians& floor) {
    std::printf("medians of %d launches    program    %18s     ratio\n", runs, floor_name);
    print_row("launch to first paint", program.first_paint_ms, floor.first_paint_ms, "ms");
    print_row("launch to first frame", program.first_frame_ms, floor.first_frame_ms, "ms");
    print_row("peak resident memory", program.peak_rss_mb, floor.peak_rss_mb, "MB");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_PROBE MINIMAL_PROBE [RUNS [REALISTIC_PROBE]]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    std::vector<std::pair<const char*, std::vector<ProbeRun>>> probes = {{argv[1], {}}, {argv[2], {}}};
    if (argc > 4)
        probes.push_back({argv[4], {}});
    // One launch of each, not measured, so that all start with their libraries in the page cache.
    for (int i = -1; i < runs; ++i) {
        for (auto& [executable, results] : probes) {
            const std::optional<ProbeRun> run = run_probe(executable);
            if (!run) {
                std::fprintf(stderr, "%s did not report its first frame\n", executable);
                return 1;
            }
            if (i >= 0)
                results.push_back(*run);
        }
    }
    const Medians program = medians_of(probes[0].second);
    print_table(runs, "minimal window", program, medians_of(probes[1].second));
    if (probes.size() > 2)
        print_table(runs, "realistic floor", program, medians_of(probes[2].second));
    return 0;
}
