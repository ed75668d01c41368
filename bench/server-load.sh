#!/usr/bin/env bash
# kestrony-server under load: leaderboard reads (a signed-in player's best_level board, so with
# its rank and neighbours) and score claims (a session's replay with the best level it reached,
# as the game sends them: they rank once the server's verification workers have played the
# replay back), each from many players and addresses at once, at rising concurrency, with wrk
# (installed from the distribution when missing). Two
# set-ups, each seeded straight into its database with a month of play of --players players:
#   sqlite-1      one server process on SQLite, reached directly
#   postgresql-2  two server processes behind nginx on one PostgreSQL (scripts/serve-cluster.sh,
#                 its commits synced as a real one's)
# Prints a table: requests a second (for claims, those taken: 202), p50 and p99 latency, answers
# other than 2xx, socket errors. Each claim row starts on an empty queue and ends when it is full
# (1000 pending: the first 503 stops each wrk thread), so it measures how fast claims are taken. Then how fast the workers (2 per
# process) turn a full queue into ranked scores: claims decided a second over --verify-seconds.
# Not a test: the figures depend on the machine and what else runs on it.
#
#   bench/server-load.sh [--build DIR] [--players N] [--seconds S] [--concurrency "1 4 16 ..."]
#                        [--setups "sqlite-1 postgresql-2"] [--verify-seconds S]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
players=100000
seconds=10
concurrency="1 4 16 64 256"
setups="sqlite-1 postgresql-2"
verify_seconds=30
inner=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --players) players="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --concurrency) concurrency="$2"; shift 2 ;;
        --setups) setups="$2"; shift 2 ;;
        --verify-seconds) verify_seconds="$2"; shift 2 ;;
        --inner) inner="$2"; shift 2 ;;  # run by serve-cluster.sh for one set-up
        *) echo "server-load: unknown option '$1'" >&2; exit 2 ;;
    esac
done
for program in kestrony-server kestrony_server_seed kestrony; do
    [ -x "$build/$program" ] || { echo "server-load: $build/$program is missing (build first)" >&2; exit 1; }
done
. "$here/scripts/pg-cluster.sh"
command -v wrk >/dev/null 2>&1 || cluster_install server-load wrk || exit 1

# One wrk run: MODE (board or score) at CONNECTIONS against URL; prints a row of the table.
measure() {
    local setup="$1" mode="$2" connections="$3" url="$4" script="$5" db="$6" body="$7"
    local threads=$((connections < 2 ? connections : 2))
    local out
    [ "$mode" = claim ] && sql "$db" "DELETE FROM score_claims" >/dev/null
    local began filled="" pid
    began="$(date +%s.%N)"
    wrk -t "$threads" -c "$connections" -d "${seconds}s" -T 5s -s "$script" "$url" -- \
        "$players" "$mode" "$base" "$secret" "$body" >"$script.out" 2>&1 &
    pid=$!
    # Claims: the time the queue took to fill (wrk itself runs on to its end).
    while [ "$mode" = claim ] && kill -0 "$pid" 2>/dev/null; do
        if [ "$(sql "$db" "SELECT COUNT(*) FROM score_claims")" -ge 1000 ]; then
            filled="$(date +%s.%N)"
            break
        fi
        sleep 0.02
    done
    wait "$pid" || { echo "server-load: wrk failed: $(cat "$script.out")" >&2; return 1; }
    [ -n "$filled" ] || filled="$(date +%s.%N)"
    out="$(cat "$script.out")"
    local result
    result="$(echo "$out" | sed -n 's/^RESULT //p')"
    [ -n "$result" ] || { echo "server-load: wrk said: $out" >&2; return 1; }
    read -r rps p50 p99 non2xx socket <<<"$result"
    # Claims: wrk counted those taken, in the time until the queue was full.
    [ "$mode" = claim ] && rps="$(printf '%.0f' "$(echo "$rps / ($filled - $began)" | bc -l)")"
    printf '%-13s %-6s %5d %9s %9s %9s %7s %7s\n' "$setup" "$mode" "$connections" "$rps" "$p50" "$p99" "$non2xx" "$socket"
}

# Runs SQL on the set-up's database (sqlite:PATH or a PostgreSQL URL); prints the first value.
sql() {
    case "$1" in
        sqlite:*) sqlite3 -cmd ".timeout 5000" "${1#sqlite:}" "$2" ;;
        *) psql -qtA "$1" -c "$2" ;;
    esac
}

# The workers' pace: the queue filled to its bound, then the claims decided a second.
measure_verification() {
    local setup="$1" url="$2" script="$3" db="$4" body="$5"
    sql "$db" "DELETE FROM score_claims" >/dev/null
    wrk -t 2 -c 16 -d 3s -T 5s -s "$script" "$url" -- "$players" claim "$base" "$secret" "$body" >/dev/null 2>&1 || true
    local first last start now
    first="$(sql "$db" "SELECT COUNT(*) FROM score_claims WHERE status = 'pending'")"
    start="$(date +%s.%N)"
    sleep "$verify_seconds"
    last="$(sql "$db" "SELECT COUNT(*) FROM score_claims WHERE status = 'pending'")"
    now="$(date +%s.%N)"
    local verified unverified
    verified="$(sql "$db" "SELECT COUNT(*) FROM score_claims WHERE status = 'verified'")"
    unverified="$(sql "$db" "SELECT COUNT(*) FROM score_claims WHERE status = 'unverified'")"
    printf '%-13s verify: %s claims pending, %s after %ss: %.1f decided a second (%s verified, %s not, in all)\n' \
        "$setup" "$first" "$last" "$verify_seconds" "$(echo "($first - $last) / ($now - $start)" | bc -l)" \
        "$verified" "$unverified"
}

# A bot session of a new game, recorded by the game itself: a replay any player may send (it
# starts from no record), claiming the first level.
write_claim() {
    local dir="$1"
    mkdir -p "$dir/session"
    "$build/kestrony" --headless --autoplay --seconds 20 --seed 11 --data-dir "$dir/session" \
        --record "$dir/session.kreplay" >/dev/null 2>&1 ||
        { echo "server-load: the bot session did not record" >&2; return 1; }
    printf '{"replay":"%s","best_level":1}' "$(base64 -w0 "$dir/session.kreplay")" >"$1/claim.json"
}

# Each request from a random seeded player, from a random address (the servers trust
# 127.0.0.1 as a proxy, so X-Forwarded-For names the client the rate limits count).
write_script() {
    cat >"$1" <<LUA
local players, base, secret, claim
local counter = 0
local threads = {}
-- Globals, read from each thread's state when done: what it sent and how many were taken.
mode = nil
accepted = 0
function setup(thread)
    counter = counter + 1
    thread:set("thread_id", counter)
    table.insert(threads, thread)
end
function init(args)
    players = tonumber(args[1])
    mode = args[2]
    base = tonumber(args[3])
    secret = args[4]
    if mode == "claim" then
        local file = assert(io.open(args[5], "rb"))
        claim = file:read("*a")
        file:close()
    end
    math.randomseed(os.time() * 100 + (thread_id or 0))
end
function response(status, headers, body)
    if status == 202 then accepted = accepted + 1 end
    -- The queue is full: what is measured is how fast it was filled.
    if status == 503 and mode == "claim" then wrk.thread:stop() end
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
    return wrk.format("POST", "/v1/players/me/replays", headers, claim)
end
function done(summary, latency, requests)
    local e = summary.errors
    local counted = summary.requests
    local rate = summary.requests / (summary.duration / 1e6)
    if threads[1] and threads[1]:get("mode") == "claim" then
        rate = 0  -- the claims taken, not a rate: wrk's duration is the whole run
        for _, thread in ipairs(threads) do rate = rate + thread:get("accepted") end
    end
    io.write(string.format("RESULT %.0f %.2f %.2f %d %d\n",
        rate, latency:percentile(50) / 1000,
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
    write_claim "$dir"
    local c mode
    for mode in board claim; do
        for c in $concurrency; do
            measure "$setup" "$mode" "$c" "$url" "$dir/load.lua" "$db" "$dir/claim.json"
        done
    done
    measure_verification "$setup" "$url" "$dir/load.lua" "$db" "$dir/claim.json"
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
                --concurrency "$concurrency" --verify-seconds "$verify_seconds" --inner "$setup" |
                grep -v '^serve-cluster:'
            ;;
        *) echo "server-load: unknown set-up '$setup'" >&2; exit 2 ;;
    esac
done
