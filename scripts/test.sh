#!/usr/bin/env bash
# Sets up, builds and runs every test. Set KESTRONY_SANITIZE=1 for an ASan/UBSan build.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRONY_WERROR=ON)
if [ "${KESTRONY_SANITIZE:-0}" = "1" ]; then
    build="$here/build-sanitize"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTRONY_WERROR=ON -DKESTRONY_SANITIZE=ON -DKESTRONY_BENCH=OFF)
fi
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S "$here" -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300
