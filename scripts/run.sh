#!/usr/bin/env bash
# Builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

if [ -x build/default/presentation/frecuencias ]; then
    exec build/default/presentation/frecuencias "$@"
fi
exec build/default/cli/frecuencias-cli examples/caudales_rio_ejemplo.txt
