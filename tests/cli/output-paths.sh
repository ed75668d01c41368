#!/usr/bin/env bash
# Output flags as a user gives them: none may write over the saved game, pipes and devices are
# refused without waiting on them, and a disk that fills up is a failed run (exit 1) that says
# so once. Usage: output-paths.sh path/to/kestrony
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/cli-harness.sh" "$1"

data="$scratch/data"
"$game" --headless --autoplay --seconds 20 --data-dir "$data" >/dev/null 2>&1 || fail "the first run failed"
printf 'ads = ready\n' >"$data/services.cfg"
[ -s "$data/Kestrony" ] || fail "the first run wrote no record"
cp -p "$data/Kestrony" "$scratch/record-before"
cp -p "$data/services.cfg" "$scratch/services-before"
ln -s "$data/Kestrony" "$scratch/link"
ln "$data/services.cfg" "$scratch/hard"
expect 2 "--analytics-log" --headless --frames 2 --analytics-log "$data/Kestrony" --data-dir "$data"
expect 2 "--analytics-log" --headless --frames 2 --analytics-log "$data/services.cfg" --data-dir "$data"
expect 2 "--analytics-log" --headless --frames 2 --analytics-log "$scratch/hard" --data-dir "$data"
expect 2 "--screenshot" --screenshot "$data/Kestrony" --data-dir "$data"
expect 2 "--screenshot" --screenshot "$scratch/link" --data-dir "$data"
# The player's own save, where a window keeps it, also when this run keeps its record in memory.
home="$scratch/home"
mkdir -p "$home/.local/share/kestrony"
cp "$scratch/record-before" "$home/.local/share/kestrony/Kestrony"
HOME="$home" XDG_DATA_HOME="" KESTRONY_DATA_DIR="" expect 2 "saved game" --screenshot "$home/.local/share/kestrony/Kestrony"
cmp -s "$home/.local/share/kestrony/Kestrony" "$scratch/record-before" || fail "the player's own record was changed"
cmp -s "$data/Kestrony" "$scratch/record-before" || fail "the record was changed by an output flag"
cmp -s "$data/services.cfg" "$scratch/services-before" || fail "services.cfg was changed by an output flag"
[ -z "$(find "$data" -name 'Kestrony~*')" ] || fail "the record was taken for damaged: $(ls "$data")"

# Pipes and devices: refused at once, not waited on.
mkfifo "$scratch/fifo"
expect 2 "not a regular file" --headless --frames 2 --analytics-log "$scratch/fifo"
expect 2 "not a regular file" --screenshot "$scratch/fifo"
expect 2 "--analytics-log" --headless --frames 2 --analytics-log /dev/full
expect 2 "--screenshot" --screenshot /dev/full

# A full disk (here: a file size limit, its signal ignored): the screenshot fails with exit 1
# and leaves no cut-short file; the analytics log says once that events are lost and the run
# exits 1.
limited() { (trap '' XFSZ && ulimit -f "$1" && exec timeout 120 "$game" "${@:2}"); }
# (Standard error goes through a pipe: a file would be cut short by the limit as well.)
limited 4 --screenshot "$scratch/shot.png" 2>&1 >/dev/null | cat >"$scratch/err"
got=${PIPESTATUS[0]}
[ "$got" -eq 1 ] || fail "a screenshot on a full disk exited $got, not 1: $(head -c 300 "$scratch/err")"
grep -q "cannot write the screenshot" "$scratch/err" || fail "the failed screenshot was not said: $(head -c 300 "$scratch/err")"
[ ! -e "$scratch/shot.png" ] || fail "a cut-short screenshot was left"
limited 1 --headless --autoplay --seconds 300 --analytics-log "$scratch/events.jsonl" 2>&1 >/dev/null |
    grep -v "info\]" >"$scratch/err"
got=${PIPESTATUS[0]}
[ "$got" -eq 1 ] || fail "an analytics log on a full disk exited $got, not 1"
[ "$(grep -c "analytics log" "$scratch/err")" -eq 2 ] ||
    fail "the full analytics log was not said once while running and once at the end: $(grep "analytics" "$scratch/err")"
grep -q "events lost" "$scratch/err" || fail "the lost events were not counted: $(head -c 300 "$scratch/err")"

# A window with no folder for the record is refused before it opens (no display needed).
env -u HOME -u XDG_DATA_HOME -u KESTRONY_DATA_DIR "$game" --frames 2 >/dev/null 2>"$scratch/err"
got=$?
[ "$got" -eq 2 ] || fail "a window without HOME exited $got, not 2"
grep -q "no folder for the saved game" "$scratch/err" || fail "the missing folder was not said: $(cat "$scratch/err")"
[ ! -e kestrony-data ] || fail "a record folder was made in the current folder"

[ "$failures" -eq 0 ] && echo "output paths: all cases pass"
exit $((failures > 0))
