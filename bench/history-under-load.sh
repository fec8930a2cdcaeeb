#!/usr/bin/env bash
# The window's waits for its history with every core kept busy at normal priority, as a compile or a video does:
# 历史与趋势… after 20 searches, and Esc. Prints each run's figures, first without load, then under it.
# Environment: RUNS (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-5}
build=build-bench

scripts/install-deps.sh stress-ng
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWITH_BENCHMARKS=ON -DWITH_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target history_under_load >/dev/null
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

probe() {
    for _ in $(seq "$runs"); do
        "$build/bench/history_under_load" 2>/dev/null
    done
}

echo "== quiet: $(uptime)"
probe
stress-ng --cpu "$(nproc)" --quiet &
load=$!
trap 'kill $load 2>/dev/null || true' EXIT
sleep 2
echo "== every core busy at normal priority: $(uptime)"
probe
