# Shared by the scripts that run a kestrony-server, sourced once they have set `server` (its
# path): makes a scratch folder `dir`, removed at exit with the server started last killed, and
# `fail`, which ends the script.
dir="$(mktemp -d)"
pid=""
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; rm -rf "$dir"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_server ARGS...: runs "$server" ARGS... in the background, logging to $dir/log (emptied
# first), and sets `pid` and `port` once the log's first line names the port it listens on; fails
# with the log when no port is named within five seconds.
start_server() {
    : >"$dir/log"
    "$server" "$@" >"$dir/log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
        port="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$dir/log")"
        [ -n "$port" ] && return 0
        sleep 0.05
    done
    fail "the server did not start: $(cat "$dir/log")"
}

# stop_server: stops the server started last (SIGTERM) and waits for it to end.
stop_server() { kill "$pid"; wait "$pid" 2>/dev/null; pid=""; }

# request HOST:PORT METHOD PATH [TOKEN [BODY]]: one HTTP/1.0 request over bash's /dev/tcp;
# prints the status line's code, then the body's last line.
request() {
    local to="$1" method="$2" path="$3" token="${4:-}" body="${5:-}"
    exec 3<>"/dev/tcp/${to%:*}/${to##*:}" || return 1
    printf '%s %s HTTP/1.0\r\nHost: x\r\nContent-Length: %d\r\n' "$method" "$path" "${#body}" >&3
    [ -n "$token" ] && printf 'Authorization: Bearer %s\r\n' "$token" >&3
    printf '\r\n%s' "$body" >&3
    local answer
    answer="$(cat <&3)"
    exec 3<&-
    echo "$answer" | head -n 1 | cut -d' ' -f2
    echo "$answer" | tail -n 1
}
