#!/usr/bin/env bash
# Builds every fuzz target (fuzz/*_fuzz.cpp) with clang into build-fuzz and runs each for
# SECONDS (default 60), one after another. A target NAME_fuzz starts from the committed
# seeds in fuzz/corpus/NAME/ (when there are any); what it finds goes to
# build-fuzz/corpus/NAME/, crashes to build-fuzz/artifacts/. Fails when a target crashes,
# leaks, trips a sanitizer or hangs.
#
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${KESTRONY_FUZZ_BUILD:-$here/build-fuzz}"
jobs="${KESTRONY_JOBS:-$(nproc 2>/dev/null || echo 2)}"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKESTRONY_WERROR=ON \
    -DKESTRONY_FUZZ=ON -DKESTRONY_TESTS=OFF -DKESTRONY_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
mkdir -p "$build/artifacts"
failed=0
for target in "${targets[@]}"; do
    name="${target%_fuzz}"
    found="$build/corpus/$name"
    mkdir -p "$found"
    seeds=()
    [ -d "$here/fuzz/corpus/$name" ] && seeds=("$here/fuzz/corpus/$name")
    echo "fuzz: $target for ${seconds}s"
    if ! "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$found" "${seeds[@]}" >"$build/$name.log" 2>&1; then
        echo "fuzz: $target FAILED; see $build/$name.log and $build/artifacts/" >&2
        tail -n 40 "$build/$name.log" >&2
        failed=1
    else
        grep -E "^stat::(number_of_executed_units|new_units_added)|cov:" "$build/$name.log" | tail -n 3
    fi
done
exit "$failed"
