#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Usage: scripts/test.sh [--sanitizers]
# With --sanitizers the build uses AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer (clang) in
# build-asan/. Extra arguments for ctest may come in CTEST_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON)
if [ "${1:-}" = "--sanitizers" ]; then
    export WITH_SANITIZERS=1
    build_dir=build-asan
    options+=(-DWITH_SANITIZERS=ON -DCMAKE_CXX_COMPILER=clang++)
else
    # The benchmarks are built, not run, so that they cannot rot; once is enough.
    options+=(-DWITH_BENCHMARKS=ON)
fi

scripts/install-deps.sh

# Formatting is part of the build's contract.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

cmake -S . -B "$build_dir" "${options[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# shellcheck disable=SC2086 # CTEST_ARGS holds several words
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" --timeout 300 ${CTEST_ARGS:-}
