#!/usr/bin/env bash
# The record kept on a real kestrony-server: a headless session uploads it as it saves; a second
# data folder signed in as the same player is told of the newer record and keeps its own (no
# window to ask in); when both sides changed neither is replaced; a save made while the server
# is down is sent at the next start; a damaged sync state never lets the server's record in; a
# window asks, and its recording ends before the question; a damaged record on the server is
# refused.
set -uo pipefail
game="$1"
server="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/server-harness.sh"

start() { start_server --db "sqlite:$dir/game.db" --listen "127.0.0.1:$1"; }

# The server's answer to GET /v1/players/me/record as the player of data folder $1.
server_record() {
    request "127.0.0.1:$port" GET /v1/players/me/record "$(sed -n 2p "$1/server-token")" | tail -n 1
}
server_version() { server_record "$1" | sed -n 's/.*"version":\([0-9]*\).*/\1/p'; }
# A field of the record a data folder holds, and of the server's copy.
field() { sed -n "s/.*<$2>\([0-9]*\)<.*/\1/p" "$1/Kestrony"; }
server_field() { server_record "$1" | sed -n "s/.*<$2>\([0-9]*\)<.*/\1/p"; }
# The device's record was not replaced in the run logged in $2 (a replacement is backed up).
kept() {
    ls "$1" | grep -q 'replaced' && fail "the record of $1 was replaced"
    grep -q "replaced this device's" "$dir/$2" && fail "$2 replaced the device's record"
    return 0
}
run() {
    local name="$1" folder="$2" seconds="$3"
    "$game" --headless --autoplay --seconds "$seconds" --seed 7 --server "$url" \
        --data-dir "$dir/$folder" >"$dir/$name" 2>&1 ||
        fail "run $name failed: $(tail -n 5 "$dir/$name")"
}

# 1. A session's saves reach the server; the sync state names the version it agreed on.
start 0
url="http://127.0.0.1:$port"
run run1 a 40
[ -f "$dir/a/cloud-sync" ] || fail "no sync state was kept: $(grep cloud "$dir/run1")"
level="$(field "$dir/a" CurrentLevel)"
[ "$level" -ge 1 ] || fail "the bot cleared no level: $(tail -n 3 "$dir/run1")"
[ "$(server_field "$dir/a" CurrentLevel)" = "$level" ] || fail "the server's record is not the device's"
[ "$(server_field "$dir/a" Coin)" = "$(field "$dir/a" Coin)" ] || fail "the server's coins differ"
version="$(server_version "$dir/a")"
grep -qx "version $version" "$dir/a/cloud-sync" || fail "sync state $(cat "$dir/a/cloud-sync")"

# 2. A second folder of the same player, with no record of its own, hears of the newer one and,
# without a window to ask in, keeps both.
mkdir "$dir/b"
cp "$dir/a/server-token" "$dir/b/"
run run2 b 2
grep -q "the server has newer progress" "$dir/run2" || fail "no offer: $(grep cloud "$dir/run2")"
[ "$(server_version "$dir/a")" = "$version" ] || fail "the headless run replaced the server's"
[ "$(field "$dir/b" CurrentLevel)" = 0 ] || fail "the headless run took the server's record"
kept "$dir/b" run2

# 3. Both sides changed: c starts as a copy of a; a plays on; c plays while the server is down,
# then starts with it up: neither record is replaced.
cp -r "$dir/a" "$dir/c"
run run3 a 20
version="$(server_version "$dir/a")"
acoins="$(field "$dir/a" Coin)"
stop_server
run run4 c 20
grep -q "unreachable" "$dir/run4" || fail "run4 did not find the server down"
start "$port"
run run5 c 1
grep -q "both have progress" "$dir/run5" || fail "no conflict: $(grep cloud "$dir/run5")"
[ "$(server_version "$dir/a")" = "$version" ] || fail "the conflict replaced the server's record"
[ "$(server_field "$dir/a" Coin)" = "$acoins" ] || fail "the server's record changed"
kept "$dir/c" run5

# 4. A save made while the server was down is sent at the next start: d is a's copy, a saves
# nothing more, d plays with the server down and then starts with it up.
cp -r "$dir/a" "$dir/d"
stop_server
run run6 d 20
start "$port"
run run7 d 1
grep -q "reached the server" "$dir/run7" || fail "the kept save was not sent: $(grep cloud "$dir/run7")"
[ "$(server_field "$dir/a" Coin)" = "$(field "$dir/d" Coin)" ] || fail "the server lacks d's save"
[ "$(server_version "$dir/a")" -gt "$version" ] || fail "no new version"

# 5. A damaged sync state is unknown: a differing server record is a conflict, never taken.
printf 'kestrony cloud sync 1\nserver %s\nplayer x\nversion 9\n' "$url" >"$dir/b/cloud-sync"
run run8 b 1
grep -q "sync state is damaged" "$dir/run8" || fail "the damage was not noticed"
grep -q "both have progress" "$dir/run8" || fail "not a conflict: $(grep cloud "$dir/run8")"
kept "$dir/b" run8

# 6. A window asks, and the session's recording ends with the frame before the question: its
# replay matches to its end, and nothing is replaced while no button is pressed. (A record that
# was never away from the game and took today's reward an hour ago, so that neither idle
# earnings nor the calendar come before the question.)
if command -v xvfb-run >/dev/null 2>&1; then
    mkdir "$dir/w"
    cp "$dir/c/server-token" "$dir/w/"
    taken=$(($(TZ=UTC date -d "2027-01-03 09:00:00" +%s) * 10000000 + 621355968000000000))
    sed -e 's|<LastOnlineTime>[0-9]*<|<LastOnlineTime>0<|' \
        -e "s|<DailyRewardLastTime>[0-9]*<|<DailyRewardLastTime>$taken<|" \
        "$dir/c/Kestrony" >"$dir/w/Kestrony"
    # The display's own libraries (D-Bus, Mesa) keep allocations to the end, which a sanitizer
    # build would report as leaks of this program: they are not looked for here.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        TZ=UTC timeout 120 xvfb-run -a "$game" --seconds 3 --now "2027-01-03 10:00:00" \
        --server "$url" --data-dir "$dir/w" \
        >"$dir/run9" 2>&1 || fail "the window run failed: $(tail -n 5 "$dir/run9")"
    grep -q "both have progress" "$dir/run9" || fail "no conflict: $(grep cloud "$dir/run9")"
    grep -q "recording of this session ends" "$dir/run9" || fail "the recording went on"
    "$game" --headless --replay "$dir"/w/replays/*.kreplay >"$dir/replay" 2>&1 ||
        fail "the replay failed: $(tail -n 3 "$dir/replay")"
    grep -q "every checked second matches" "$dir/replay" || fail "$(tail -n 2 "$dir/replay")"
    kept "$dir/w" run9
else
    echo "cloud save: xvfb-run is missing, the window's question is not run"
fi

# 7. A damaged record on the server (written behind its back) is refused: the device keeps its
# own and puts nothing over the server's for the session.
if command -v sqlite3 >/dev/null 2>&1; then
    sqlite3 "$dir/game.db" "UPDATE records SET xml = substr(xml, 1, 300), version = version + 1" ||
        fail "could not damage the server's record"
    version="$(server_version "$dir/a")"
    run run10 a 20
    grep -q "damaged and was refused" "$dir/run10" || fail "not refused: $(grep cloud "$dir/run10")"
    [ "$(server_version "$dir/a")" = "$version" ] || fail "a record was put over the damaged one"
    kept "$dir/a" run10
    [ "$(field "$dir/a" CurrentLevel)" -ge "$level" ] || fail "the device's progress went back"
else
    echo "cloud save: sqlite3 is missing, the damaged server record is not run"
fi
echo "cloud save: ok"
