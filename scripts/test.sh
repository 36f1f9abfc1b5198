#!/usr/bin/env bash
# Builds and runs the whole test suite: the optimised build, a short fuzzing run, then the same
# tests under the address and undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

run_preset() {
    echo "== $1 =="
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
    ctest --preset "$1" -j "$jobs"
}

run_preset default

# About a minute of coverage-guided fuzzing of the analysis from the seed corpus.
scripts/fuzz.sh 60

run_preset sanitize
