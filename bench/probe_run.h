#pragma once

#include <optional>
#include <string>

// One launch of a probe executable: from just before it is spawned to its first paint and to its first complete
// frame, and the peak resident memory of that one process.
struct ProbeRun {
    double first_paint_ms = 0;
    double first_frame_ms = 0;
    long peak_rss_kb = 0;
};

// Spawns `executable` with this process's environment and waits for it; nothing when it printed no times or
// did not exit with 0.
std::optional<ProbeRun> run_probe(const std::string& executable);
