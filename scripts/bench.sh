#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs them all, printing the figures beside their floors.
# The program's settings point at closed ports on 127.0.0.1, so that nothing leaves the machine.
# Environment: RUNS (launches per probe, default 20), REPETITIONS (Google Benchmark repetitions, default 9).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-20}
repetitions=${REPETITIONS:-9}
build=build-bench
bench=$build/bench

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWITH_BENCHMARKS=ON -DWITH_TESTS=OFF \
    -DKEYWORD_SERVICE_HOST=127.0.0.1:9 -DPUBLISHER_SITE_URL=http://127.0.0.1:9 -DQQ_SERVICE_URL=http://127.0.0.1:9 \
    >/dev/null
cmake --build "$build" -j2 --target web_bench program_bench program_probe minimal_window_probe realistic_floor_probe \
    launch_bench >/dev/null

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
benchmark_options=(--benchmark_min_time=0.5 --benchmark_repetitions="$repetitions"
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true)

echo "== load: $(uptime)"
echo "== launch to first frame and peak memory, offscreen"
QT_QPA_PLATFORM=offscreen "$bench/launch_bench" "$bench/program_probe" "$bench/minimal_window_probe" "$runs" \
    "$bench/realistic_floor_probe"
echo "== the same, each process kept running 1 s past its first frame (peak memory of the settled window)"
BENCH_SETTLE_MS=1000 QT_QPA_PLATFORM=offscreen "$bench/launch_bench" "$bench/program_probe" "$bench/minimal_window_probe" \
    "$((runs / 2))"
echo "== launch to first frame and peak memory, Xvfb"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$bench/launch_bench" "$bench/program_probe" "$bench/minimal_window_probe" "$runs" \
    "$bench/realistic_floor_probe"
echo "== whole search and reply processing (offscreen)"
QT_QPA_PLATFORM=offscreen "$bench/program_bench" "${benchmark_options[@]}"
echo "== web layer"
"$bench/web_bench" "${benchmark_options[@]}"
echo "== load: $(uptime)"
