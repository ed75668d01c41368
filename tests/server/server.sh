#!/usr/bin/env bash
# kestrony-server as it is started: bad options exit 2 naming the flag, a database that cannot
# be opened exits 1, and a server killed with SIGKILL right after acknowledging writes has
# every one of them after a restart on the same SQLite file.
set -uo pipefail
server="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/server-harness.sh"

expect_exit() {
    local want="$1" text="$2"; shift 2
    "$server" "$@" >"$dir/out" 2>&1
    local got=$?
    [ "$got" -eq "$want" ] || fail "'$*' exited $got, not $want: $(cat "$dir/out")"
    grep -q -- "$text" "$dir/out" || fail "'$*' did not say '$text': $(cat "$dir/out")"
}
expect_exit 2 "--db is required"
expect_exit 2 "unknown option '--bogus'" --db "sqlite:$dir/a.db" --bogus
expect_exit 2 "--db must be" --db mysql://x
expect_exit 2 "port must be" --db "sqlite:$dir/a.db" --listen 127.0.0.1:99999
expect_exit 2 "--site" --db "sqlite:$dir/a.db" --site "$dir/missing"
expect_exit 2 "--cors-origin must be" --db "sqlite:$dir/a.db" --cors-origin '*'
expect_exit 2 "--verify-workers must be" --db "sqlite:$dir/a.db" --verify-workers 65
expect_exit 2 "--verifier: " --db "sqlite:$dir/a.db" --verifier "$dir/missing"
expect_exit 2 "--trusted-proxy must be" --db "sqlite:$dir/a.db" --trusted-proxy 10.0.0.0/8
expect_exit 2 "--db-connections must be" --db "sqlite:$dir/a.db" --db-connections 0
expect_exit 1 "cannot open" --db "sqlite:$dir/missing/folder/a.db"
expect_exit 0 "usage" --help

# Nothing plays the replays back: they stay as they were acknowledged.
start() { start_server --db "sqlite:$dir/game.db" --listen 127.0.0.1:0 --verify-workers 0; }
# METHOD PATH TOKEN [BODY] to the server started last.
to_server() { request "127.0.0.1:$port" "$@"; }

start
signin="$(to_server POST /v1/players "")"
[ "$(echo "$signin" | head -n 1)" = 201 ] || fail "sign-in: $signin"
token="$(echo "$signin" | tail -n 1 | sed 's/.*"token":"\([^"]*\)".*/\1/')"
for value in $(seq 1 25); do
    answer="$(to_server POST /v1/players/me/achievements "$token" \
        "{\"id\":\"clear_level_1\",\"progress\":$((value * 4))}")"
    [ "$(echo "$answer" | head -n 1)" = 200 ] || fail "report $value: $answer"
done
for value in 1 2 3 4; do
    answer="$(to_server POST /v1/players/me/replays "$token" "{\"replay\":\"AAAA\",\"survival\":$value}")"
    [ "$(echo "$answer" | head -n 1)" = 202 ] || fail "replay $value: $answer"
done
kill -9 "$pid"
wait "$pid" 2>/dev/null
start
progress="$(to_server GET /v1/players/me/achievements "$token")"
echo "$progress" | grep -q '"id":"clear_level_1","progress":100' ||
    fail "the last acknowledged progress is gone: $progress"
claims="$(to_server GET /v1/players/me/replays "$token")"
[ "$(echo "$claims" | grep -o '"status":"pending"' | wc -l)" = 4 ] ||
    fail "the acknowledged replays are not all waiting: $claims"
kill -TERM "$pid"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "SIGTERM exit $rc"
echo "server command line: ok"
