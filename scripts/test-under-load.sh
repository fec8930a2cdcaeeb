#!/usr/bin/env bash
# Runs the whole suite three times in a row while a CPU hog keeps every core busy, as on a shared CI machine:
# a test that depends on timing fails here first. Not part of CI. Usage: scripts/test-under-load.sh [--sanitizers]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh stress-ng
stress-ng --cpu "$(nproc)" --quiet &
hog=$!
trap 'kill "$hog" 2>/dev/null || true' EXIT

CTEST_ARGS="--repeat until-fail:3" scripts/test.sh "$@"
