#!/usr/bin/env bash
# The window as a user ends it from outside, on a private X server (Xvfb) with SDL's dummy
# sound output (its mixing thread runs as with a real one): SIGHUP (the terminal that started it
# closed) saves and exits 0 like a closed window, and so does the display going away under it.
# Skipped (77) without Xvfb. Usage: window.sh path/to/kestrony
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli-harness.sh" "$1"
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
# In the sanitizer build: the system's GL driver and D-Bus keep a few allocations to the end of
# a window's life, which LeakSanitizer would report at exit; memory errors are still caught.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A server on a free display; it writes the display's number once it listens.
xvfb=""
start_server() {
    exec 5>"$scratch/display"
    Xvfb -displayfd 5 -screen 0 600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 5>&-
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    display=":$(head -n1 "$scratch/display")"
    [ "$display" != ":" ] || { fail "Xvfb did not start"; exit 1; }
}
stop_server() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }

# window NAME: a bot playing in a window on the server, its record in $scratch/NAME.
window() {
    data="$scratch/$1"
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" --autoplay --data-dir "$data" \
        >"$scratch/$1.log" 2>&1 &
    pid=$!
    for _ in $(seq 300); do
        [ -s "$data/Kestrony" ] && break
        sleep 0.1
    done
    [ -s "$data/Kestrony" ] || fail "$1: the window wrote no record: $(tail -c 300 "$scratch/$1.log")"
    sleep 2
}
field() { sed -n "s/.*<$1>\([0-9]*\)<\/$1>.*/\1/p" "$data/Kestrony"; }

# The leave time is written on the way out, so it moves only when the window saved as it went.
start_server
window hangup
before="$(field LastOnlineTime)"
kill -HUP "$pid"
wait "$pid"
got=$?
[ "$got" -eq 0 ] || fail "SIGHUP ended the window with $got, not 0"
grep -q "^total: " "$scratch/hangup.log" ||
    fail "the window did not end cleanly on SIGHUP: $(tail -c 300 "$scratch/hangup.log")"
grep -q "</DataGame>" "$data/Kestrony" || fail "the record after SIGHUP is not whole"
[ "$(field LastOnlineTime)" -gt "${before:-0}" ] || fail "the window did not save on SIGHUP"

# The display goes away under a running window: Xlib would exit(1) from inside event polling
# (and the teardown that followed crashed).
window lost
before="$(field LastOnlineTime)"
stop_server
wait "$pid"
got=$?
[ "$got" -eq 0 ] || fail "losing the display ended the window with $got, not 0: $(tail -c 300 "$scratch/lost.log")"
grep -q "display was lost; saving" "$scratch/lost.log" || fail "losing the display was not said"
grep -q "</DataGame>" "$data/Kestrony" || fail "the record after losing the display is not whole"
[ "$(field LastOnlineTime)" -gt "${before:-0}" ] || fail "the window did not save when the display went"

[ "$failures" -eq 0 ] && echo "window: all cases pass"
exit $((failures > 0))
