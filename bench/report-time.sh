#!/usr/bin/env bash
# Wall time of the balance report: 16 bot sessions of an hour each on every core (the best of
# several runs, since the machine may be shared). The goal is under 30 s.
#
#   bench/report-time.sh [--game path/to/kestrony] [--sessions N] [--seconds S] [--runs R] [--check]
#
# --check: exit 1 when the best run takes 30 s or more.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$here/build/kestrony" sessions=16 seconds=3600 runs=3 check=0
while [ $# -gt 0 ]; do
    case "$1" in
        --game) game="$2"; shift ;;
        --sessions) sessions="$2"; shift ;;
        --seconds) seconds="$2"; shift ;;
        --runs) runs="$2"; shift ;;
        --check) check=1 ;;
        *) echo "report-time: unknown option '$1'" >&2; exit 2 ;;
    esac
    shift
done
[ -x "$game" ] || { echo "report-time: no program at $game (build it first)" >&2; exit 2; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
best=""
for _ in $(seq "$runs"); do
    start=$(date +%s.%N)
    "$game" --report "$out" --sessions "$sessions" --seconds "$seconds" --quiet
    took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
    best=$(awk -v t="$took" -v b="${best:-1e300}" 'BEGIN { print (t < b ? t : b) }')
done
printf 'report of %s sessions of %s s on %s cores: best of %s runs %.2f s (goal < 30 s)\n' \
    "$sessions" "$seconds" "$(nproc)" "$runs" "$best"
if [ "$check" -eq 1 ] && awk -v b="$best" 'BEGIN { exit !(b >= 30) }'; then exit 1; fi
