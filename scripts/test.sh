#!/usr/bin/env bash
# Sets up, builds and runs every test. Set KESTRONY_SANITIZE=1 for an ASan/UBSan build.
# Builds and runs tests on every core; CMAKE_BUILD_PARALLEL_LEVEL=N caps both at N jobs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
build="$here/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRONY_WERROR=ON)
if [ "${KESTRONY_SANITIZE:-0}" = "1" ]; then
    build="$here/build-sanitize"
    flags=(-DCMAKE_BUILD_TYPE=Debug -DKESTRONY_WERROR=ON -DKESTRONY_SANITIZE=ON -DKESTRONY_BENCH=OFF)
fi
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "test: CMAKE_BUILD_PARALLEL_LEVEL must be a whole number above 0, not '$jobs'" >&2
    exit 2
fi

# Every C++ file follows .clang-format; a difference fails the run before anything is built.
if command -v clang-format >/dev/null 2>&1; then
    unformatted="$(cd "$here" && git ls-files '*.cpp' '*.h' 2>/dev/null |
        { xargs -r clang-format --dry-run --Werror 2>&1 || true; } |
        sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)"
    if [ -n "$unformatted" ]; then
        echo "test: these files differ from .clang-format (run: clang-format -i FILE):" >&2
        echo "$unformatted" | sed 's/^/  /' >&2
        exit 1
    fi
else
    echo "test: clang-format is missing; the format check is skipped" >&2
fi
cmake -S "$here" -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300
