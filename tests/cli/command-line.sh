#!/usr/bin/env bash
# The program as a user starts it: bad flags and paths exit 2 at once naming the flag, a window
# without a display exits 3, SIGTERM ends a headless run after saving (exit 143), and the seed
# in use is logged. Usage: command-line.sh path/to/kestrony
set -uo pipefail
game="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE TEXT ARGS...: the exit code, and TEXT somewhere in standard error.
expect() {
    local code="$1" text="$2"
    shift 2
    local err="$scratch/stderr"
    timeout 60 "$game" "$@" >/dev/null 2>"$err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$* exited $got, not $code: $(head -c 300 "$err")"
    grep -qF -- "$text" "$err" || fail "$* did not say '$text': $(head -c 300 "$err")"
}

touch "$scratch/a-file"
expect 2 "--seconds" --headless --seconds nan
expect 2 "--seconds" --headless --seconds inf
expect 2 "--seconds" --headless --seconds -5
expect 2 "--frames" --headless --frames -1
expect 2 "--frames" --headless --frames 1e20
expect 2 "--seed" --headless --seed ""
expect 2 "--seed" --headless --seed -1
expect 2 "--seed" --headless --seed 99999999999999999999
expect 2 "--width" --headless --width 1e10
expect 2 "--at" --headless --screenshot "$scratch/x.png" --at -1
expect 2 "--data-dir needs a folder" --headless --data-dir ""
expect 2 "--data-dir" --headless --data-dir "$scratch/a-file"
expect 2 "unknown option" --headless --frobnicate
# A screenshot that cannot be written is refused before an hour of game time is simulated.
start=$SECONDS
expect 2 "does not exist" --screenshot "$scratch/missing/shot.png" --at 3600
[ $((SECONDS - start)) -lt 20 ] || fail "the missing folder was found only after simulating"
[ ! -e "$scratch/missing" ] || fail "the check made the folder"

expect 0 "seed 1 (replay with --seed 1)" --headless --frames 2
expect 0 "seed 77 (replay with --seed 77)" --headless --frames 2 --seed 77
"$game" --help | grep -q "Exit codes" || fail "--help does not list the exit codes"

# A window where there is no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 2 >/dev/null 2>"$scratch/err"
got=$?
[ "$got" -eq 3 ] || fail "a window without a display exited $got, not 3"
grep -q "no display" "$scratch/err" || fail "no display was not said: $(cat "$scratch/err")"

# SIGTERM in the middle of a headless bot run: the record is saved as on quitting.
data="$scratch/data"
"$game" --headless --autoplay --seconds 1e9 --data-dir "$data" >"$scratch/bot" 2>&1 &
pid=$!
for _ in $(seq 600); do
    [ -s "$data/Kestrony" ] && break
    sleep 0.1
done
[ -s "$data/Kestrony" ] || fail "the headless run wrote no record"
sleep 2
kill -TERM "$pid"
wait "$pid"
got=$?
[ "$got" -eq 143 ] || fail "SIGTERM ended the run with $got, not 143"
grep -q "</DataGame>" "$data/Kestrony" || fail "the record after SIGTERM is not whole"
# The run ended cleanly (the bot's totals come after the loop) and the record holds its coins.
left="$(sed -n 's/^total: .*, left \([0-9]*\);.*/\1/p' "$scratch/bot")"
[ -n "$left" ] || fail "the run did not end cleanly: $(tail -c 300 "$scratch/bot")"
grep -q "<Coin>$left</Coin>" "$data/Kestrony" ||
    fail "the record does not hold the $left coins of the run: $(grep -o '<Coin>[0-9]*' "$data/Kestrony")"

# The local video networks as scripted by --ads: skipped videos are shown and never paid,
# watched ones pay at game overs and second chances.
expect 2 "--ads" --headless --ads sometimes
expect 2 "--analytics-log" --headless --analytics-log ""
videos() {
    timeout 120 "$game" --headless --autoplay --seconds 600 --seed 2 --ads "$1" \
        --data-dir "$scratch/ads-$1" 2>/dev/null | sed -n 's/^total: .*; videos \([0-9]*\) shown, \([0-9]*\) rewards paid$/\1 \2/p'
}
read -r shown paid <<<"$(videos skip)"
[ "${shown:-0}" -gt 0 ] && [ "${paid:-x}" = 0 ] || fail "--ads skip: $shown videos shown, $paid paid (want >0 and 0)"
read -r shown paid <<<"$(videos ready)"
[ "${paid:-0}" -gt 0 ] || fail "--ads ready: $shown videos shown, $paid paid (want some paid)"
# A hostile services file: one clear line, the defaults, a normal run.
mkdir -p "$scratch/hostile"
printf 'video_seconds = 1e999\nchoice = {"a": [1, 2]}\nunknown = 3\n' >"$scratch/hostile/services.cfg"
timeout 60 "$game" --headless --autoplay --seconds 5 --data-dir "$scratch/hostile" >/dev/null 2>"$scratch/stderr"
got=$?
[ "$got" -eq 0 ] || fail "a hostile services.cfg ended the run with $got"
[ "$(grep -c "services.cfg ignored" "$scratch/stderr")" -eq 1 ] ||
    fail "a hostile services.cfg was not one log line: $(head -c 300 "$scratch/stderr")"

[ "$failures" -eq 0 ] && echo "command line: all cases pass"
exit $((failures > 0))
