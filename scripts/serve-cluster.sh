#!/usr/bin/env bash
# Several kestrony-server processes on one PostgreSQL behind nginx, all of it throwaway: a
# cluster, the servers and nginx's configuration live in a temp folder removed on exit.
# PostgreSQL and nginx come from the distribution when missing. Every server trusts nginx's
# X-Forwarded-For, so the rate limits count the clients, not the proxy.
#
#   scripts/serve-cluster.sh [--servers N] [--build DIR] [--port PORT] [--durable] [-- COMMAND...]
#
# --servers   how many server processes (2)      --build  where kestrony-server is (build)
# --port      nginx's port on 127.0.0.1 (a free one)
# --durable   the database syncs its commits (for measuring; a test cluster does not)
# With a COMMAND it is run with these set, and everything stops when it ends (its exit status
# is the script's); without one everything serves until SIGINT or SIGTERM:
#   KESTRONY_CLUSTER_URL      nginx, http://127.0.0.1:PORT
#   KESTRONY_CLUSTER_SERVERS  each server's HOST:PORT, space-separated
#   KESTRONY_CLUSTER_PIDS     each server's process id, in the same order
#   KESTRONY_CLUSTER_DB       the database's libpq URL
#   KESTRONY_CLUSTER_DIR      the temp folder (nginx's access log: nginx-access.log, which
#                             names the server that answered each request)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/pg-cluster.sh"

servers=2
build="$here/build"
port=""
durable=""
while [ $# -gt 0 ]; do
    case "$1" in
        --servers) servers="${2:-}"; shift 2 ;;
        --build) build="${2:-}"; shift 2 ;;
        --port) port="${2:-}"; shift 2 ;;
        --durable) durable=durable; shift ;;
        --) shift; break ;;
        *) echo "serve-cluster: unknown option '$1'" >&2; exit 2 ;;
    esac
done
[[ "$servers" =~ ^[1-9][0-9]?$ ]] || { echo "serve-cluster: --servers must be 1 to 99" >&2; exit 2; }
[ -z "$port" ] || [[ "$port" =~ ^[1-9][0-9]{0,4}$ ]] || { echo "serve-cluster: --port must be a port number" >&2; exit 2; }
server="$build/kestrony-server"
[ -x "$server" ] || { echo "serve-cluster: $server is missing (build first)" >&2; exit 1; }
command -v nginx >/dev/null 2>&1 || [ -x /usr/sbin/nginx ] || cluster_install serve-cluster nginx || exit 1
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"

dir="$(mktemp -d "${TMPDIR:-/tmp}/kestrony-cluster.XXXXXX")"
chmod 755 "$dir"  # nginx's workers run as nobody under root and write their temp files here
pids=()
nginx_pid=""
stop() {
    trap - EXIT INT TERM
    [ -z "$nginx_pid" ] || kill "$nginx_pid" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$nginx_pid" ] || wait "$nginx_pid" 2>/dev/null || true
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pg_cluster_stop "$dir/pg"
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

pg_cluster_start serve-cluster "$dir/pg" "$durable"

# Each server on a free port, named on its first line.
addresses=()
for i in $(seq "$servers"); do
    "$server" --db "$PG_CLUSTER_URL" --listen 127.0.0.1:0 --trusted-proxy 127.0.0.1 \
        >"$dir/server-$i.log" 2>&1 &
    pids+=($!)
done
for i in $(seq "$servers"); do
    address=""
    for _ in $(seq 200); do
        address="$(sed -n 's|.*listening on http://\(127.0.0.1:[0-9]*\)/.*|\1|p' "$dir/server-$i.log")"
        [ -n "$address" ] && break
        kill -0 "${pids[$((i - 1))]}" 2>/dev/null || break
        sleep 0.05
    done
    [ -n "$address" ] || { echo "serve-cluster: server $i did not start:" >&2; cat "$dir/server-$i.log" >&2; exit 1; }
    addresses+=("$address")
done

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
start_nginx() {
    local listen="$1" user="" upstreams="" address
    [ "$(id -u)" -ne 0 ] || user="user nobody nogroup;"
    for address in "${addresses[@]}"; do upstreams+="        server $address max_fails=1 fail_timeout=5s;"$'\n'; done
    mkdir -p "$dir/nginx"
    # The servers' own limit on bodies answers past it (in the API's error shape), so nginx
    # lets a little more through.
    cat >"$dir/nginx.conf" <<CONF
$user
worker_processes 2;
daemon off;
pid $dir/nginx.pid;
error_log $dir/nginx-error.log warn;
events { worker_connections 1024; }
http {
    log_format upstream '\$request_method \$uri \$status \$upstream_addr';
    access_log $dir/nginx-access.log upstream;
    client_body_temp_path $dir/nginx/body;
    proxy_temp_path $dir/nginx/proxy;
    fastcgi_temp_path $dir/nginx/fastcgi;
    uwsgi_temp_path $dir/nginx/uwsgi;
    scgi_temp_path $dir/nginx/scgi;
    client_max_body_size 300k;
    upstream kestrony {
$upstreams        keepalive 64;
    }
    server {
        listen 127.0.0.1:$listen;
        location / {
            proxy_pass http://kestrony;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header Host \$host;
            proxy_set_header X-Forwarded-For \$proxy_add_x_forwarded_for;
            # A server that is gone is passed over; a request it may have begun is not sent
            # twice (nginx never repeats a POST that reached a server).
            proxy_next_upstream error timeout;
            proxy_connect_timeout 2s;
        }
    }
}
CONF
    "$nginx_bin" -p "$dir/nginx" -c "$dir/nginx.conf" -e "$dir/nginx-error.log" 2>>"$dir/nginx-error.log" &
    nginx_pid=$!
    for _ in $(seq 100); do
        kill -0 "$nginx_pid" 2>/dev/null || { nginx_pid=""; return 1; }
        port_free "$listen" || return 0
        sleep 0.05
    done
    return 1
}
if [ -n "$port" ]; then
    start_nginx "$port" || { echo "serve-cluster: nginx did not start:" >&2; cat "$dir/nginx-error.log" >&2; exit 1; }
else
    started=""
    for _ in $(seq 10); do
        port=$((20000 + RANDOM % 40000))
        port_free "$port" || continue
        if start_nginx "$port"; then started=1; break; fi
    done
    [ -n "$started" ] || { echo "serve-cluster: nginx did not start:" >&2; cat "$dir/nginx-error.log" >&2; exit 1; }
fi

export KESTRONY_CLUSTER_URL="http://127.0.0.1:$port"
export KESTRONY_CLUSTER_SERVERS="${addresses[*]}"
export KESTRONY_CLUSTER_PIDS="${pids[*]}"
export KESTRONY_CLUSTER_DB="$PG_CLUSTER_URL"
export KESTRONY_CLUSTER_DIR="$dir"
echo "serve-cluster: $KESTRONY_CLUSTER_URL -> ${addresses[*]} on one PostgreSQL ($dir)"
if [ $# -gt 0 ]; then
    set +e
    "$@"
    exit $?
fi
wait "$nginx_pid"
