#!/usr/bin/env bash
# The same seeded headless run, native and as WebAssembly under node: wall time of each (the
# best of several runs) and how many times slower the web build is, for the whole run and for
# the simulation alone (start-up excluded). The goal is at most 2.
#
#   bench/web-vs-native.sh [--seconds N] [--seed S] [--runs R] [--median] [--check]
#
# --seconds: game seconds simulated (default 3000); --runs: runs of each (default 3);
# --median: each time is the median of the runs rather than the best (steadier on a busy machine);
# --check: exit 1 when the web simulation is more than 2 times slower. The bot plays when the game
# has --autoplay; otherwise the run is whatever the game does by itself in that time.
# Builds: native RelWithDebInfo (as scripts/play.sh) in build-bench-native/, the web build with scripts/build-web.sh,
# on every core; CMAKE_BUILD_PARALLEL_LEVEL=N caps them at N jobs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "web-vs-native: CMAKE_BUILD_PARALLEL_LEVEL must be a whole number above 0, not '$jobs'" >&2
    exit 2
fi
seconds=3000 seed=1 runs=3 check=0 median=0
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="$2"; shift ;;
        --seed) seed="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        --check) check=1 ;;
        --median) median=1 ;;
        *) echo "web-vs-native: unknown option '$1'" >&2; exit 2 ;;
    esac
    shift
done

native_build="$here/build-bench-native"
web_build="${KESTRONY_WEB_BUILD:-$here/build-web}"
cmake -S "$here" -B "$native_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRONY_TESTS=OFF -DKESTRONY_BENCH=OFF >/dev/null
cmake --build "$native_build" --target kestrony -j "$jobs" >/dev/null
CMAKE_BUILD_PARALLEL_LEVEL="$jobs" KESTRONY_WEB_BUILD="$web_build" "$here/scripts/build-web.sh" >/dev/null
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

native=("$native_build/kestrony")
web=(node --no-experimental-fetch "$web_build/kestrony_node.js")
args=(--headless --seconds "$seconds" --seed "$seed")
# grep reads the whole help: stopping at the match (-q) would end the game's write in SIGPIPE,
# which pipefail takes for a game without --autoplay.
if "${native[@]}" --help | grep -- '--autoplay' >/dev/null; then args+=(--autoplay); fi

best() {  # best (or with --median the median) wall time in seconds of $runs runs of the command
    local best="" t0 t1 t i times=()
    for ((i = 0; i < runs; ++i)); do
        t0="$(date +%s.%N)"
        "$@" >/dev/null 2>&1 || { echo "web-vs-native: '$*' failed" >&2; exit 1; }
        t1="$(date +%s.%N)"
        t="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')"
        times+=("$t")
        if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best="$t"; fi
    done
    if [ "$median" = 1 ]; then
        best="$(printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')"
    fi
    printf '%.3f' "$best"
}

# Both must play the same run: the records they save match but for the clock readings.
records="$(mktemp -d)"
trap 'rm -rf "$records"' EXIT
mkdir -p "$records/native" "$records/web"
"${native[@]}" "${args[@]}" --data-dir "$records/native" >/dev/null 2>&1
"${web[@]}" "${args[@]}" --data-dir "$records/web" >/dev/null 2>&1
unclocked() { sed -E 's#<(LastOnlineTime|DailyRewardLastTime)>[0-9]*</#<\1></#g' "$1/Kestrony" 2>/dev/null; }
if [ -s "$records/native/Kestrony" ] && [ "$(unclocked "$records/native")" = "$(unclocked "$records/web")" ]; then
    echo "web-vs-native: both builds play the same run (their saved records match)"
else
    echo "web-vs-native: the two builds played different runs (saved records differ)" >&2
    [ "$check" = 1 ] && exit 1
fi

echo "web-vs-native: ${args[*]}, $([ "$median" = 1 ] && echo median || echo best) of $runs runs"
# Start-up (loading and compiling the program, generating the content) is timed apart with a
# run of one game second; the simulation is the rest.
start=(--headless --seconds 1 --seed "$seed")
native_s="$(best "${native[@]}" "${args[@]}")"
native_0="$(best "${native[@]}" "${start[@]}")"
web_s="$(best "${web[@]}" "${args[@]}")"
web_0="$(best "${web[@]}" "${start[@]}")"
read -r total_ratio sim_ratio native_sim web_sim < <(awk -v ws="$web_s" -v w0="$web_0" -v ns="$native_s" -v n0="$native_0" \
    'BEGIN { printf "%.2f %.2f %.3f %.3f\n", ws / ns, (ws - w0) / (ns - n0), ns - n0, ws - w0 }')
echo "web-vs-native: native $native_s s (start-up $native_0 s), web under node $(node --version) $web_s s (start-up $web_0 s)"
echo "web-vs-native: whole run $total_ratio times the native time; simulation ($native_sim s against $web_sim s) $sim_ratio times (goal: at most 2)"
if [ "$check" = 1 ] && awk -v r="$sim_ratio" 'BEGIN { exit !(r > 2) }'; then
    echo "web-vs-native: the web simulation is more than 2 times slower" >&2
    exit 1
fi
