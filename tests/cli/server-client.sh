#!/usr/bin/env bash
# The game against a real kestrony-server on SQLite: a headless bot session signs in, keeps its
# token in a file only the user may read (and never prints it), sends its replay, and its best
# level reaches the board once the server has played the replay back. With the server down the
# report waits in the data folder and arrives on the next run once the server is back (it does
# not rank: the server never saw the session that made it); a token the server no longer knows
# signs in anew; a survival run's best score reaches its board; and the play is the same with
# or without a server.
set -uo pipefail
game="$1"
server="$2"
source "$(dirname "${BASH_SOURCE[0]}")/../support/server-harness.sh"

# The local time SECONDS from now, for --now. A headless clock runs with the frames, ahead of
# the real one: a session that goes on from another starts past the end of that one's, or its
# clock would run back and its replay would not be verified.
in_seconds() { date -d "@$(($(date +%s) + $1))" '+%Y-%m-%d %H:%M:%S'; }

# Starts the server on game.db at `$1` (0: any free port) and sets port.
start() { start_server --db "sqlite:$dir/game.db" --listen "127.0.0.1:$1"; }

# The body of GET PATH (with the token $2 when given), over bash's /dev/tcp.
get() { request "127.0.0.1:$port" GET "$1" "${2:-}" | tail -n 1; }
# The player's claims once none is pending any more (the server plays replays back beside).
claims() {
    local answer
    # Twice a second at most: a player's requests are rate-limited.
    for _ in $(seq 240); do
        answer="$(get /v1/players/me/replays "$1")"
        echo "$answer" | grep -q '"status":"pending"' || break
        sleep 0.5
    done
    echo "$answer"
}
token_of() { sed -n 2p "$1/server-token"; }
# The value of the first entry of a board's answer, empty when it has none.
first_value() { sed -n 's/.*"entries":\[{[^}]*"value":\([0-9]*\).*/\1/p'; }
entries() { grep -o '"rank"' | wc -l; }

# The record's best level: the highest level cleared, shown from 1 (CurrentLevel counts from 0
# and points at the level being played).
best_level() {
    sed -n 's/.*<CurrentLevel>\([0-9]*\)<.*/\1/p' "$1/Kestrony"
}

# 1. Server up: the bot's ten minutes are sent with their replay; the best level reaches the
# board once the server has played it back.
start 0
url="http://127.0.0.1:$port"
"$game" --headless --autoplay --seconds 600 --seed 3 --server "$url" --data-dir "$dir/a" \
    >"$dir/run1" 2>&1 || fail "the first run failed: $(tail -n 5 "$dir/run1")"
grep -q "this session's replay (level [0-9]*, survival 0) is pending" "$dir/run1" ||
    fail "the run did not send its replay: $(grep 'game server' "$dir/run1")"
# Its outcome is told when the server decides before the game is gone (a slow build may not).
grep -q "this session's replay is \(verified: its scores rank\|still pending\)" "$dir/run1" ||
    fail "the run did not tell the replay's outcome: $(grep 'game server' "$dir/run1")"
[ -f "$dir/a/server-token" ] || fail "no token was kept"
[ "$(stat -c %a "$dir/a/server-token")" = 600 ] || fail "the token file is $(stat -c %a "$dir/a/server-token")"
token="$(sed -n 2p "$dir/a/server-token")"
[ -n "$token" ] || fail "the token file holds no token"
grep -qF "$token" "$dir/run1" && fail "the token was printed"
level="$(best_level "$dir/a")"
[ -n "$level" ] && [ "$level" -ge 5 ] || fail "the bot cleared too few levels: $(tail -n 3 "$dir/run1")"
mine="$(claims "$token")"
echo "$mine" | grep -q "\"best_level\":$level,.*\"status\":\"verified\"" || fail "the claim is not verified: $mine"
board="$(get /v1/leaderboards/best_level)"
[ "$(echo "$board" | first_value)" = "$level" ] || fail "board $board, the record's best level $level"
[ -s "$dir/a/server-queue" ] && fail "acknowledged scores are still queued: $(cat "$dir/a/server-queue")"
# The achievement of the first level cleared reached the server too.
get /v1/players/me/achievements "$token" | grep -q '"id":"clear_level_1","progress":100' ||
    fail "clear_level_1 is not unlocked on the server: $(get /v1/players/me/achievements "$token")"

# 2. Server down: the report and the replay are kept; the next run, with the server back, sends
# them, the replay before its own, and both rank.
stop_server
"$game" --headless --autoplay --seconds 60 --seed 4 --now "$(in_seconds 0)" --server "$url" \
    --data-dir "$dir/b" >"$dir/run2" 2>&1 || fail "the run with the server down failed: $(tail -n 5 "$dir/run2")"
grep -q "unreachable" "$dir/run2" || fail "the run did not say the server was unreachable"
level="$(best_level "$dir/b")"
grep -qx "best_level $level" "$dir/b/server-queue" ||
    fail "the queue holds '$(cat "$dir/b/server-queue" 2>/dev/null)', not best_level $level"
[ "$(ls "$dir/b/server-replays" | wc -l)" = 1 ] || fail "the replay was not kept for later"
start "$port"
"$game" --headless --autoplay --seconds 1 --seed 4 --now "$(in_seconds 120)" --server "$url" \
    --data-dir "$dir/b" >"$dir/run3" 2>&1 || fail "the run after the restart failed: $(tail -n 5 "$dir/run3")"
[ -s "$dir/b/server-queue" ] && fail "the queue was not sent: $(cat "$dir/b/server-queue")"
[ -n "$(ls "$dir/b/server-replays")" ] && fail "the kept replay was not sent"
mine="$(claims "$(token_of "$dir/b")")"
[ "$(echo "$mine" | grep -o '"status":"verified"' | wc -l)" = 2 ] ||
    fail "the kept replay and the next are not both verified: $mine"
board="$(get '/v1/leaderboards/best_level?limit=100')"
echo "$board" | grep -q "\"value\":$level}" || fail "the queued level $level is not on the board: $board"
[ "$(echo "$board" | entries)" = 2 ] || fail "not two players on the board: $board"

# 3. A token the server no longer knows: the game signs in as a new player and reports again.
printf '%s\n%s\n' "$url" "1.forged" >"$dir/b/server-token"
printf 'best_level %s\n' "$level" >"$dir/b/server-queue"
"$game" --headless --autoplay --seconds 1 --seed 4 --server "$url" --data-dir "$dir/b" \
    >"$dir/run4" 2>&1 || fail "the run with a forged token failed: $(tail -n 5 "$dir/run4")"
[ "$(sed -n 2p "$dir/b/server-token")" != "1.forged" ] || fail "the forged token was kept"
[ -s "$dir/b/server-queue" ] && fail "the queue was not sent after signing in anew"
# Its replay starts from a record the new player never verified: it does not rank, and says why.
mine="$(claims "$(token_of "$dir/b")")"
echo "$mine" | grep -q '"reason":"the replay starts from a record this server has not verified' ||
    fail "the replay from an unseen record is not refused as such: $mine"
# 4. A survival run's best score reaches the survival board (the mode opens at level 10: a
# longer bot session gets there first; the survival run goes on from the record it ended on).
"$game" --headless --autoplay --seconds 900 --seed 3 --now "$(in_seconds 0)" --server "$url" \
    --data-dir "$dir/c" >"$dir/run5" 2>&1 || fail "the session opening survival failed: $(tail -n 5 "$dir/run5")"
claims "$(token_of "$dir/c")" >/dev/null
"$game" --headless --autoplay --mode survival --seconds 120 --seed 3 --now "$(in_seconds 1000)" \
    --server "$url" --data-dir "$dir/c" >"$dir/run6" 2>&1 || fail "the survival run failed: $(tail -n 5 "$dir/run6")"
best="$(sed -n 's/.*<HighScore>\([0-9]*\)<.*/\1/p' "$dir/c/Kestrony")"
[ -n "$best" ] && [ "$best" -gt 0 ] || fail "the survival run scored nothing: $(tail -n 3 "$dir/run6")"
mine="$(claims "$(token_of "$dir/c")")"
board="$(get /v1/leaderboards/survival)"
[ "$(echo "$board" | first_value)" = "$best" ] ||
    fail "survival board $board, the record's best $best; claims $mine"
level="$(best_level "$dir/c")"
board="$(get /v1/leaderboards/best_level)"
[ "$(echo "$board" | first_value)" = "$level" ] || fail "board $board, the record's best level $level"
# 5. The server never changes the play: the same session (seed and clock) recorded with the
# server up, with it unreachable and without one ends in the same world.
end_hash() {
    "$game" --headless --autoplay --seconds 60 --seed 5 --now "2027-01-03 10:00:00" \
        --record "$dir/$1.replay" --data-dir "$dir/$1" "${@:2}" >/dev/null 2>&1 ||
        fail "the recorded session $1 failed"
    "$game" --headless --replay "$dir/$1.replay" 2>&1 | sed -n 's/.*end hash \([0-9a-f]*\).*/\1/p'
}
up="$(end_hash up --server "$url")"
down="$(end_hash down --server "http://127.0.0.1:1")"
none="$(end_hash none)"
[ -n "$none" ] && [ "$up" = "$none" ] && [ "$down" = "$none" ] ||
    fail "end hashes differ: server up $up, unreachable $down, none $none"
echo "server client: ok"
