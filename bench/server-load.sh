#!/usr/bin/env bash
# kestrony-server under load: leaderboard reads (a signed-in player's best_level board, so with
# its rank and neighbours) and survival score reports, each from many players and addresses at
# once, at rising concurrency, with wrk (installed from the distribution when missing). Two
# set-ups, each seeded straight into its database with a month of play of --players players:
#   sqlite-1      one server process on SQLite, reached directly
#   postgresql-2  two server processes behind nginx on one PostgreSQL (scripts/serve-cluster.sh,
#                 its commits synced as a real one's)
# Prints a table: requests a second, p50 and p99 latency, answers other than 2xx, socket errors.
# Not a test: the figures depend on the machine and what else runs on it.
#
#   bench/server-load.sh [--build DIR] [--players N] [--seconds S] [--concurrency "1 4 16 ..."]
#                        [--setups "sqlite-1 postgresql-2"]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
players=100000
seconds=10
concurrency="1 4 16 64 256"
setups="sqlite-1 postgresql-2"
inner=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --players) players="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --concurrency) concurrency="$2"; shift 2 ;;
        --setups) setups="$2"; shift 2 ;;
        --inner) inner="$2"; shift 2 ;;  # run by serve-cluster.sh for one set-up
        *) echo "server-load: unknown option '$1'" >&2; exit 2 ;;
    esac
done
for program in kestrony-server kestrony_server_seed; do
    [ -x "$build/$program" ] || { echo "server-load: $build/$program is missing (build first)" >&2; exit 1; }
done
. "$here/scripts/pg-cluster.sh"
command -v wrk >/dev/null 2>&1 || cluster_install server-load wrk || exit 1

# One wrk run: MODE (board or score) at CONNECTIONS against URL; prints a row of the table.
measure() {
    local setup="$1" mode="$2" connections="$3" url="$4" script="$5"
    local threads=$((connections < 2 ? connections : 2))
    local out
    out="$(wrk -t "$threads" -c "$connections" -d "${seconds}s" -T 5s -s "$script" "$url" -- \
        "$players" "$mode" "$base" "$secret" 2>&1)" || { echo "server-load: wrk failed: $out" >&2; return 1; }
    local result
    result="$(echo "$out" | sed -n 's/^RESULT //p')"
    [ -n "$result" ] || { echo "server-load: wrk said: $out" >&2; return 1; }
    read -r rps p50 p99 non2xx socket <<<"$result"
    printf '%-13s %-6s %5d %9s %9s %9s %7s %7s\n' "$setup" "$mode" "$connections" "$rps" "$p50" "$p99" "$non2xx" "$socket"
}

# Each request from a random seeded player, from a random address (the servers trust
# 127.0.0.1 as a proxy, so X-Forwarded-For names the client the rate limits count).
write_script() {
    cat >"$1" <<LUA
local players, mode, base, secret
local counter = 0
function setup(thread)
    counter = counter + 1
    thread:set("thread_id", counter)
end
function init(args)
    players = tonumber(args[1])
    mode = args[2]
    base = tonumber(args[3])
    secret = args[4]
    math.randomseed(os.time() * 100 + (thread_id or 0))
end
function request()
    local id = math.random(players)
    local headers = {
        ["Authorization"] = string.format("Bearer %d.%s", base + id, secret),
        ["X-Forwarded-For"] = string.format("10.%d.%d.%d", math.random(0, 255),
                                            math.random(0, 255), math.random(1, 254)),
    }
    if mode == "board" then
        return wrk.format("GET", "/v1/leaderboards/best_level?limit=10", headers)
    end
    headers["Content-Type"] = "application/json"
    return wrk.format("POST", "/v1/leaderboards/survival/scores", headers,
                      string.format('{"value":%d}', math.random(0, 2000000000)))
end
function done(summary, latency, requests)
    local e = summary.errors
    io.write(string.format("RESULT %.0f %.2f %.2f %d %d\n",
        summary.requests / (summary.duration / 1e6), latency:percentile(50) / 1000,
        latency:percentile(99) / 1000, e.status, e.connect + e.read + e.write + e.timeout))
end
LUA
}

run_setup() {
    local setup="$1" url="$2" db="$3" dir="$4"
    local seeded
    seeded="$("$build/kestrony_server_seed" --db "$db" --players "$players")"
    read -r base secret < <(echo "$seeded" | sed -n 's/^token of player N: \([0-9]*\)+N, a dot, \([0-9a-f]*\)$/\1 \2/p')
    [ -n "$secret" ] || { echo "server-load: the seeder said: $seeded" >&2; return 1; }
    write_script "$dir/load.lua"
    local c mode
    for mode in board score; do
        for c in $concurrency; do measure "$setup" "$mode" "$c" "$url" "$dir/load.lua"; done
    done
}

if [ -n "$inner" ]; then
    run_setup "$inner" "$KESTRONY_CLUSTER_URL" "$KESTRONY_CLUSTER_DB" "$KESTRONY_CLUSTER_DIR"
    exit 0
fi

printf '%-13s %-6s %5s %9s %9s %9s %7s %7s\n' setup kind conns "req/s" "p50 ms" "p99 ms" non-2xx socket
for setup in $setups; do
    case "$setup" in
        sqlite-1)
            dir="$(mktemp -d "${TMPDIR:-/tmp}/kestrony-load.XXXXXX")"
            "$build/kestrony-server" --db "sqlite:$dir/server.db" --listen 127.0.0.1:0 \
                --trusted-proxy 127.0.0.1 >"$dir/server.log" 2>&1 &
            pid=$!
            trap 'kill $pid 2>/dev/null; rm -rf "$dir"' EXIT
            for _ in $(seq 200); do
                port="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$dir/server.log")"
                [ -n "$port" ] && break
                sleep 0.05
            done
            [ -n "$port" ] || { echo "server-load: the server did not start: $(cat "$dir/server.log")" >&2; exit 1; }
            run_setup sqlite-1 "http://127.0.0.1:$port" "sqlite:$dir/server.db" "$dir"
            kill "$pid"; wait "$pid" 2>/dev/null || true
            rm -rf "$dir"; trap - EXIT
            ;;
        postgresql-*)
            n="${setup#postgresql-}"
            "$here/scripts/serve-cluster.sh" --servers "$n" --build "$build" --durable -- \
                "$0" --build "$build" --players "$players" --seconds "$seconds" \
                --concurrency "$concurrency" --inner "$setup" | grep -v '^serve-cluster:'
            ;;
        *) echo "server-load: unknown set-up '$setup'" >&2; exit 2 ;;
    esac
done
