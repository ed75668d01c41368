#!/usr/bin/env bash
# The program as a user starts it: bad flags and paths exit 2 at once naming the flag, a window
# without a display exits 3, SIGTERM ends a headless run after saving (exit 143), a second
# instance on a data folder in use exits 2, and the seed in use is logged.
# Usage: command-line.sh path/to/kestrony
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli-harness.sh" "$1"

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
# Into a file: grep -q stops reading at the match, and a help longer than one pipe write would
# then end in SIGPIPE.
"$game" --help >"$scratch/help" && grep -q "Exit codes" "$scratch/help" ||
    fail "--help does not list the exit codes"

# A window where there is no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 2 >/dev/null 2>"$scratch/err"
got=$?
[ "$got" -eq 3 ] || fail "a window without a display exited $got, not 3"
grep -q "no display" "$scratch/err" || fail "no display was not said: $(cat "$scratch/err")"

# A real window (under Xvfb, when the tools are there) carries the game's icon.
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null && command -v xprop >/dev/null; then
    cat >"$scratch/icon.sh" <<'EOS'
"$1" --seconds 4 --data-dir "$2" >/dev/null 2>&1 &
icon=""
for _ in $(seq 30); do
    id=$(xwininfo -root -tree | grep '"Kestrony"' | head -1 | awk '{print $1}')
    [ -n "$id" ] && icon=$(xprop -id "$id" _NET_WM_ICON | head -1)
    case "$icon" in *Icon*) break ;; esac
    sleep 0.1
done
echo "${icon:-no window}"
wait
EOS
    timeout 60 xvfb-run -a bash "$scratch/icon.sh" "$game" "$scratch/icon-data" >"$scratch/icon" 2>&1
    grep -q "Icon (64 x 64)" "$scratch/icon" || fail "the window has no 64 px icon: $(head -c 300 "$scratch/icon")"
fi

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
# A second instance on the folder the first holds stops before it plays, naming the folder; a
# window says the game is already running (in its log too, where no box can show).
expect 2 "data folder $data is in use" --headless --autoplay --seconds 5 --data-dir "$data"
expect 2 "data folder $data is in use" --screenshot "$scratch/held.png" --at 1 --data-dir "$data"
[ ! -e "$scratch/held.png" ] || fail "the second instance went on to play"
# (a display named that no server answers: the window's message box cannot show either).
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:99999 timeout 30 "$game" --frames 2 --data-dir "$data" >"$scratch/out" 2>&1
got=$?
[ "$got" -eq 2 ] || fail "a second window on the folder exited $got, not 2"
grep -q "Kestrony is already running" "$scratch/out" || fail "the second window did not say so: $(head -c 300 "$scratch/out")"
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
# The lock went with the instance that held it.
expect 0 "seed 1" --headless --frames 2 --data-dir "$data"

# --now: two bot runs a day apart. The second is offered the next day of the calendar and the
# idle earnings for the night, both land in the coins, and the leave time is the second run's.
expect 2 "--now" --headless --now "2027-02-30 10:00:00"
days="$scratch/days"
field() { sed -n "s/.*<$1>\([0-9]*\)<\/$1>.*/\1/p" "$days/Kestrony"; }
"$game" --headless --autoplay --seconds 120 --now "2027-01-01 10:00:00" --data-dir "$days" >/dev/null 2>&1 ||
    fail "the first --now run failed"
cycle1="$(field DailyRewardCycleCount)"
coin1="$(field Coin)"
"$game" --headless --autoplay --seconds 120 --now "2027-01-02 10:05:00" --data-dir "$days" >"$scratch/day2" 2>&1 ||
    fail "the second --now run failed"
cycle2="$(field DailyRewardCycleCount)"
[ "$cycle2" -eq $(((cycle1 + 1) % 7)) ] || fail "DailyRewardCycleCount went from $cycle1 to $cycle2"
daily="$(sed -n 's/^daily reward: day [0-9]*, \([0-9]*\) coins$/\1/p' "$scratch/day2")"
idle="$(sed -n 's/^idle earnings: [0-9]* coins, x3 video for \([0-9]*\)$/\1/p' "$scratch/day2")"
[ -n "$daily" ] && [ -n "$idle" ] || fail "the second run collected no daily reward or idle earnings"
totals="$(grep '^total:' "$scratch/day2")"
picked="$(echo "$totals" | sed -n 's/.* \([0-9]*\) coins picked up, \([0-9]*\) rewarded;.*/\1/p')"
rewarded="$(echo "$totals" | sed -n 's/.* \([0-9]*\) coins picked up, \([0-9]*\) rewarded;.*/\2/p')"
earned="$(echo "$totals" | sed -n 's/.*coins earned \([0-9]*\), spent \([0-9]*\), left.*/\1/p')"
spent="$(echo "$totals" | sed -n 's/.*coins earned \([0-9]*\), spent \([0-9]*\), left.*/\2/p')"
[ "$earned" -eq $((picked + rewarded + ${daily:-0} + ${idle:-0})) ] ||
    fail "the coins earned ($earned) are not the runs' $picked + $rewarded plus the day's ${daily:-?} and the idle ${idle:-?}"
[ "$(field Coin)" -eq $((coin1 + earned - spent)) ] || fail "Coin $(field Coin) is not $coin1 + $earned - $spent"
# 2027-01-02 10:05:00 in ticks, and two minutes of game time later.
last="$(field LastOnlineTime)"
[ "$last" -ge 639344811000000000 ] && [ "$last" -le 639344812300000000 ] ||
    fail "LastOnlineTime $last is not the second run's time"

[ -n "${KESTRONY_CLI_VERBOSE:-}" ] && echo "days: cycle $cycle1 -> $cycle2, coin $coin1 -> $(field Coin) (day $daily, idle $idle, earned $earned, spent $spent), left at $last"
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
