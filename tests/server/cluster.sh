#!/usr/bin/env bash
# Two kestrony-server processes behind nginx on one PostgreSQL (scripts/serve-cluster.sh):
# requests through nginx reach both, a token made on one works on the other, the rate limits
# are one for both, and with one killed the other answers everything.
#   tests/server/cluster.sh [BUILD_DIR]
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ -z "${KESTRONY_CLUSTER_URL:-}" ]; then
    exec "$here/scripts/serve-cluster.sh" --servers 2 --build "${1:-$here/build}" -- "$0"
fi
source "$here/tests/support/server-harness.sh"
read -r -a servers <<<"$KESTRONY_CLUSTER_SERVERS"
read -r -a pids <<<"$KESTRONY_CLUSTER_PIDS"
nginx="${KESTRONY_CLUSTER_URL#http://}"

status() { request "$@" | head -n 1; }
token_of() { sed -n 's/.*"token":"\([^"]*\)".*/\1/p'; }

# Sign-ins first, while the allowance is whole: ten in a burst per address, over both servers
# together (each server alone would allow ten).
tokens=()
refused=0
for i in $(seq 14); do
    answer="$(request "${servers[$((i % 2))]}" POST /v1/players)"
    case "$(echo "$answer" | head -n 1)" in
        201) tokens+=("$(echo "$answer" | tail -n 1 | token_of)") ;;
        429) refused=$((refused + 1)) ;;
        *) fail "sign-in $i: $answer" ;;
    esac
done
# One more may have come back while these ran (two a minute).
[ ${#tokens[@]} -ge 10 ] && [ ${#tokens[@]} -le 11 ] ||
    fail "${#tokens[@]} sign-ins over two servers, not the one burst of 10"
[ "$(status "$nginx" POST /v1/players)" = 429 ] || fail "a sign-in through nginx was not limited"

# A token made on the first server works on the second, and through nginx.
token="${tokens[0]}"
[ "$(status "${servers[1]}" GET /v1/players/me "$token")" = 200 ] || fail "the second server refused the first's token"
[ "$(status "${servers[1]}" PUT /v1/players/me/name "$token" '{"name":"Ace"}')" = 200 ] || fail "name"

# Through nginx: both servers answer, and each sees what the other wrote.
for _ in $(seq 8); do
    answer="$(request "$nginx" GET /v1/players/me "$token")"
    [ "$(echo "$answer" | head -n 1)" = 200 ] || fail "me through nginx: $answer"
    echo "$answer" | grep -q '"name":"Ace"' || fail "me: $answer"
done
for address in "${servers[@]}"; do
    grep -q "GET /v1/players/me 200 $address" "$KESTRONY_CLUSTER_DIR/nginx-access.log" ||
        fail "nginx sent nothing to $address: $(cat "$KESTRONY_CLUSTER_DIR/nginx-access.log")"
done

# One server killed: the other answers every request, writes too.
kill -9 "${pids[0]}"
for i in $(seq 6); do
    [ "$(status "$nginx" GET /v1/players/me "$token")" = 200 ] || fail "request $i after a server died"
    answer="$(request "$nginx" PUT /v1/players/me/name "$token" "{\"name\":\"Ace$i\"}")"
    [ "$(echo "$answer" | head -n 1)" = 200 ] || fail "name $i after a server died: $answer"
done
echo "$(request "${servers[1]}" GET /v1/players/me "$token")" | grep -q '"name":"Ace6"' ||
    fail "the last name is not kept"
echo "server cluster: ok"
