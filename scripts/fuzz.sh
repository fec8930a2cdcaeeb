#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a number of seconds on a copy of its
# seed corpus; any crash, hang, leak or sanitizer report fails the script.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target ...]   (targets: the folders of fuzz/corpus/)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=($(ls fuzz/corpus))

export WITH_SANITIZERS=1
scripts/install-deps.sh

build_dir=build-fuzz
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DWARNINGS_AS_ERRORS=ON -DWITH_SANITIZERS=ON -DWITH_FUZZING=ON -DWITH_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]/%/_fuzzer}"

export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
    # The fuzzer adds what it finds to its corpus: work on a copy so that the repository keeps only the seeds.
    corpus="$build_dir/corpus/$target"
    artifacts="$build_dir/artifacts/$target"
    rm -rf "$corpus"
    mkdir -p "$corpus" "$artifacts"
    cp fuzz/corpus/"$target"/* "$corpus"/
    echo "== $target: $seconds s"
    "$build_dir/fuzz/${target}_fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$artifacts/"
done
