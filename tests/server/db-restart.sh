#!/usr/bin/env bash
# A game that plays while the database behind its server is down loses nothing: a headless
# `kestrony --server URL` session runs with the server up and its PostgreSQL stopped (every
# answer 503), keeps its score and replay, and the next session, with the database back, sends
# them; the replay is verified, the score ranks and the server's copy of the record is the
# game's. One server behind nginx on a throwaway cluster (scripts/serve-cluster.sh).
#   tests/server/db-restart.sh [BUILD_DIR]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ -z "${KESTRONY_CLUSTER_URL:-}" ]; then
    build="$(cd "${1:-$here/build}" && pwd)"
    exec "$here/scripts/serve-cluster.sh" --servers 1 --durable --build "$build" -- "$0" "$build"
fi
build="$1"
game="$build/kestrony"
url="$KESTRONY_CLUSTER_URL"
pg="$KESTRONY_CLUSTER_DIR/pg"
. "$here/scripts/pg-cluster.sh"
dir="$(mktemp -d "${TMPDIR:-/tmp}/kestrony-db-restart.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$dir"/run*; do echo "--- $log" >&2; grep -i "server\|replay\|cloud" "$log" >&2; done
    exit 1
}

get() { curl -s -H "Authorization: Bearer $(sed -n 2p "$dir/game/server-token")" "$url$1"; }
level() { sed -n 's/.*<CurrentLevel>\([0-9]*\)<.*/\1/p'; }
# The local time SECONDS from now: each headless session starts past the last one's clock.
in_seconds() { date -d "@$(($(date +%s) + $1))" '+%Y-%m-%d %H:%M:%S'; }
play() {
    "$game" --headless --autoplay --seconds "$2" --seed "$3" --now "$(in_seconds "$4")" \
        --server "$url" --data-dir "$dir/game" >"$dir/$1" 2>&1 ||
        fail "$1 failed: $(tail -n 5 "$dir/$1")"
}
# A restart as an operator does one: a clean stop, then a start with the same settings.
database_down() {
    pg_cluster_as_owner "$(pg_cluster_bin)/pg_ctl" -D "$pg/data" -m fast -w stop >/dev/null ||
        fail "PostgreSQL did not stop"
}
database_up() {
    pg_cluster_as_owner "$(pg_cluster_bin)/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -t 60 \
        -o "-c listen_addresses='' -k $pg -p 5432 -c max_connections=200" start >/dev/null ||
        fail "PostgreSQL did not start again: $(tail -n 5 "$pg/server.log")"
    # Back once the server says so: each of its connections broken by the stop is made again.
    local healthy=0
    for _ in $(seq 100); do
        if [ "$(curl -s -o /dev/null -w '%{http_code}' "$url/v1/health")" = 200 ]; then
            healthy=$((healthy + 1))
            [ "$healthy" -ge 8 ] && return 0
        else
            sleep 0.1
        fi
    done
    fail "the server did not answer again after the restart"
}

mkdir "$dir/game"
play run1 60 3 0
grep -q "this session's replay is \(verified\|still pending\)" "$dir/run1" ||
    fail "the first session's replay was not taken: $(grep -i replay "$dir/run1")"

# The database stops under a running server: the session's record, score and replay wait.
database_down
play run2 120 4 120
[ -s "$dir/game/server-queue" ] || fail "no score was kept for later: $(grep -i server "$dir/run2")"
[ "$(ls "$dir/game/server-replays" | wc -l)" = 1 ] || fail "the replay was not kept for later"
played="$(level <"$dir/game/Kestrony")"

# Back again: the next session sends what waited, and the server holds it all.
database_up
play run3 1 4 400
[ -s "$dir/game/server-queue" ] && fail "the kept score was not sent: $(cat "$dir/game/server-queue")"
[ -n "$(ls "$dir/game/server-replays")" ] && fail "the kept replay was not sent"
for _ in $(seq 100); do
    claims="$(get /v1/players/me/replays)"
    echo "$claims" | grep -q '"status":"pending"' || break
    sleep 0.1
done
[ "$(echo "$claims" | grep -o '"status":"verified"' | wc -l)" = 3 ] ||
    fail "not every session's replay is verified: $claims"
board="$(get '/v1/leaderboards/best_level?limit=100')"
echo "$board" | grep -q "\"value\":$played}" || fail "level $played is not on the board: $board"
record="$(get /v1/players/me/record)"
[ "$(echo "$record" | level)" = "$(level <"$dir/game/Kestrony")" ] ||
    fail "the server's record is not the game's: $record"
echo "database restart: ok"
