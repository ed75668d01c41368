#!/usr/bin/env bash
# Recorded sessions play back as they were: a bot session and a window session replay with
# every per-second hash matching and the same outcome; a replay whose start was changed is
# found out (exit 4, naming the second); cut files play to their last whole second; foreign and
# damaged files exit 2. Usage: replay.sh path/to/kestrony
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli-harness.sh" "$1"

# A headless bot session, and its replay.
"$game" --headless --autoplay --seconds 40 --seed 9 --record "$scratch/bot.kreplay" \
    >"$scratch/live" 2>&1 || fail "the recorded bot session failed: $(tail -3 "$scratch/live")"
"$game" --headless --replay "$scratch/bot.kreplay" >"$scratch/out" 2>"$scratch/err"
got=$?
[ "$got" -eq 0 ] || fail "the bot session's replay exited $got: $(cat "$scratch/out")"
grep -q "every checked second matches" "$scratch/out" || fail "no match said: $(cat "$scratch/out")"
grep -q "41 of 41 seconds checked" "$scratch/out" || fail "not every second was checked: $(cat "$scratch/out")"
live_coins="$(sed -n 's/.* left \([0-9]*\);.*/\1/p' "$scratch/live")"
grep -q "coins $live_coins," "$scratch/out" || fail "the replay ended with other coins than $live_coins: $(cat "$scratch/out")"
# --replay-record: the record the replay ended on is the one the session saved.
"$game" --headless --autoplay --seconds 40 --seed 9 --data-dir "$scratch/saved" \
    --record "$scratch/saved.kreplay" >/dev/null 2>&1 || fail "the session with a data folder failed"
"$game" --headless --replay "$scratch/saved.kreplay" --replay-record "$scratch/end.xml" \
    >/dev/null 2>&1 || fail "the replay with --replay-record failed"
cmp -s "$scratch/end.xml" "$scratch/saved/Kestrony" || fail "the replay's end record is not the saved one"
expect 2 "--replay-record needs --replay" --headless --replay-record "$scratch/end.xml"

# The same start with another seed goes another way, and the replay says where.
python3 - "$scratch/bot.kreplay" "$scratch/reseeded.kreplay" <<'PY'
import sys, zlib
data = bytearray(open(sys.argv[1], 'rb').read())
def varint(at):
    v = shift = 0
    while True:
        b = data[at]; at += 1
        v |= (b & 0x7F) << shift; shift += 7
        if not b & 0x80: return v, at
at = 9                      # magic and version
start = at
kind = data[at]; at += 1
length, at = varint(at)
payload = at
idlen, seed_at = varint(payload)
seed_at += idlen
data[seed_at] ^= 1          # the seed's lowest byte
crc = zlib.crc32(bytes(data[start:payload + length]))
data[payload + length:payload + length + 4] = crc.to_bytes(4, 'little')
open(sys.argv[2], 'wb').write(data)
PY
"$game" --headless --replay "$scratch/reseeded.kreplay" >"$scratch/out" 2>&1
got=$?
[ "$got" -eq 4 ] || fail "a replay with another seed exited $got, not 4: $(tail -2 "$scratch/out")"
grep -q "first differs between" "$scratch/out" || fail "the differing second was not named"

# Cut short (a killed session): plays to its last whole second.
head -c $(($(stat -c %s "$scratch/bot.kreplay") / 2)) "$scratch/bot.kreplay" >"$scratch/cut.kreplay"
"$game" --headless --replay "$scratch/cut.kreplay" >"$scratch/out" 2>"$scratch/err"
got=$?
[ "$got" -eq 0 ] || fail "a cut replay exited $got: $(cat "$scratch/out")"
grep -q "cut short" "$scratch/out" || fail "a cut replay was not said to be cut"

# A moment of a replay, drawn.
"$game" --replay "$scratch/bot.kreplay" --screenshot "$scratch/moment.png" --at 20 >/dev/null 2>&1 ||
    fail "a replay's moment was not drawn"
[ -s "$scratch/moment.png" ] || fail "no picture of the replay's moment"

head -c 3000 /dev/urandom >"$scratch/noise.kreplay"
expect 2 "is not a replay" --headless --replay "$scratch/noise.kreplay"
expect 2 "cannot read" --headless --replay "$scratch/missing.kreplay"
expect 2 "is not a regular file" --headless --replay "$scratch"
cp "$scratch/bot.kreplay" "$scratch/flipped.kreplay"
printf '\x55' | dd of="$scratch/flipped.kreplay" bs=1 seek=200 conv=notrunc 2>/dev/null
expect 2 "damaged" --headless --replay "$scratch/flipped.kreplay"
expect 2 "--replay plays what was recorded" --headless --replay "$scratch/bot.kreplay" --autoplay
expect 2 "--record" --headless --record "$scratch/missing/x.kreplay"

# A window session (frames of the real time, when a display server can be started) is kept in
# the data folder and replays headless.
if command -v xvfb-run >/dev/null 2>&1; then
    # The display's own libraries (D-Bus, Mesa) keep allocations to the end, which a sanitizer
    # build would report as leaks of this program: they are not looked for here.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        xvfb-run -a "$game" --autoplay --frames 600 --data-dir "$scratch/window" >"$scratch/w" 2>&1 ||
        fail "the window session failed: $(tail -5 "$scratch/w")"
    recorded=("$scratch/window/replays/"*.kreplay)
    if [ -f "${recorded[0]}" ]; then
        "$game" --headless --replay "${recorded[0]}" >"$scratch/out" 2>&1
        got=$?
        [ "$got" -eq 0 ] || fail "the window session's replay exited $got: $(tail -2 "$scratch/out")"
    else
        fail "the window session left no replay in the data folder"
    fi
fi

[ "$failures" -eq 0 ] && echo "replay: all checks passed"
exit "$failures"
