#!/usr/bin/env bash
# Builds and runs the whole test suite: the optimised build, then the same tests under the
# address and undefined-behaviour sanitizers, and a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

for preset in default sanitize; do
    echo "== $preset =="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

# About a minute of coverage-guided fuzzing of the analysis from the seed corpus.
scripts/fuzz.sh 60
