#!/usr/bin/env bash
# Runs the whole test suite under valgrind's memcheck: invalid reads and writes, use of
# uninitialised values, bad frees and definite leaks all fail the run. Our own programs that the
# tests start (frecuencias-cli, the window) are checked too; system programs are not.
# Slow (several minutes); not part of scripts/test.sh.
#
#   scripts/valgrind.sh [ctest options...]      e.g. scripts/valgrind.sh -R FileFaults
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
# QRegularExpression's just-in-time compiled code is machine code that memcheck cannot follow.
export QT_ENABLE_REGEXP_JIT=0
build=build/valgrind
options="--error-exitcode=99 --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite"
options+=" --track-origins=yes --num-callers=30 --trace-children=yes"
options+=" --trace-children-skip=/usr/*,/bin/*,/sbin/*"
# One log per process: a test and the frecuencias-cli it starts would overwrite each other's
# lines in ctest's single log file.
logs="$PWD/$build/memcheck-logs"
options+=" --log-file=$logs/%p.log"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFRECUENCIAS_WERROR=ON -DMEMORYCHECK_COMMAND="$(command -v valgrind)" \
    -DMEMORYCHECK_COMMAND_OPTIONS="$options" \
    -DMEMORYCHECK_SUPPRESSIONS_FILE="$PWD/scripts/valgrind.supp" >/dev/null
cmake --build "$build" -j "$(nproc)"

# A test under valgrind runs some 20 to 50 times slower; memcheck's errors make it exit with
# status 99, which ctest counts as a failure.
echo "== valgrind memcheck =="
rm -rf "$logs"
mkdir -p "$logs"
status=0
ctest --test-dir "$build" -T memcheck -j "$(nproc)" --timeout 1200 --output-on-failure "$@" || status=$?
# A process that went on into a system program (exec) leaves a log without a summary.
if grep -l "ERROR SUMMARY: [1-9]" "$logs"/*.log | grep -q .; then
    echo "memcheck encontró errores en:" >&2
    for log in $(grep -l "ERROR SUMMARY: [1-9]" "$logs"/*.log); do
        echo "  $log: $(grep -m1 'Command:' "$log" | sed 's/^==[0-9]*== //')" >&2
    done
    status=1
fi
echo "Registros de memcheck: $logs"
exit "$status"
