# Sourced by the scripts that need a throwaway PostgreSQL cluster of their own: installs the
# distribution's postgresql when it is missing and starts a cluster in a folder given, on a
# socket there (no TCP port, so it never meets another cluster). As root the cluster runs as
# the postgres user (initdb refuses root).
#
#   pg_cluster_start NAME DIR [durable]   sets PG_CLUSTER_URL (a libpq URL); "durable" keeps
#                                          fsync on (a benchmark), else a test cluster's
#                                          settings, no syncing
#   pg_cluster_stop DIR
. "$(dirname "${BASH_SOURCE[0]}")/apt-locks.sh"

# Installs the Debian packages named when any is missing (as root, or with sudo).
cluster_install() {
    local name="$1"; shift
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
    echo "$name: installing ${missing[*]}"
    local lock_options
    read -r -a lock_options < <(apt_lock_options)
    apt_wait_for_locks "$name" || return 1
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        { "${sudo[@]}" apt-get "${lock_options[@]}" update -qq &&
          "${sudo[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
}

# The newest server installed (a client alone has no initdb).
pg_cluster_bin() {
    ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V |
        while read -r d; do [ -x "$d/initdb" ] && echo "$d"; done | tail -n 1
}

pg_cluster_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_cluster_start() {
    local name="$1" dir="$2" durable="${3:-}"
    [ -n "$(pg_cluster_bin)" ] || cluster_install "$name" postgresql || return 1
    local bin
    bin="$(pg_cluster_bin)"
    [ -n "$bin" ] || { echo "$name: no PostgreSQL server after installing" >&2; return 1; }
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$dir"
    pg_cluster_as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; return 1; }
    local settings="-c listen_addresses='' -k $dir -p 5432 -c max_connections=200"
    [ "$durable" = durable ] || settings+=" -c fsync=off -c synchronous_commit=off"
    pg_cluster_as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -o "$settings" \
        start >/dev/null || { cat "$dir/server.log" >&2; return 1; }
    PG_CLUSTER_URL="postgresql:///postgres?host=$dir&port=5432&user=postgres"
}

pg_cluster_stop() {
    local dir="$1" bin
    bin="$(pg_cluster_bin)"
    [ -n "$bin" ] && [ -d "$dir/data" ] &&
        pg_cluster_as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
    return 0
}
