#!/usr/bin/env bash
# Runs the server's test suite against a real PostgreSQL: installs the distribution's
# postgresql when missing, starts a throwaway cluster in a temp folder (its own socket there,
# no TCP port, so it never meets another cluster), points KESTRONY_TEST_POSTGRES at it, runs
# kestrony_server_tests of each build folder given (default: build), and stops and removes the
# cluster on any exit. As root the cluster runs as the postgres user (initdb refuses root).
#
#   scripts/test-postgres.sh [BUILD_DIR...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/apt-locks.sh"

builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$here/build")
for build in "${builds[@]}"; do
    if [ ! -x "$build/kestrony_server_tests" ]; then
        echo "test-postgres: $build/kestrony_server_tests is missing (build first)" >&2
        exit 1
    fi
done

# The newest server installed (a client alone has no initdb).
pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | while read -r d; do [ -x "$d/initdb" ] && echo "$d"; done | tail -n 1; }
if [ -z "$(pg_bin)" ]; then
    SUDO=()
    if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
    echo "test-postgres: installing postgresql"
    read -r -a lock_options < <(apt_lock_options)
    apt_wait_for_locks test-postgres || exit 1
    export DEBIAN_FRONTEND=noninteractive
    "${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends postgresql >/dev/null ||
        { "${SUDO[@]}" apt-get "${lock_options[@]}" update -qq &&
          "${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends postgresql >/dev/null; }
fi
bin="$(pg_bin)"
[ -n "$bin" ] || { echo "test-postgres: no PostgreSQL server after installing" >&2; exit 1; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/kestrony-pg.XXXXXX")"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir"
    as_owner=(runuser -u postgres --)
fi
stop() {
    "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$dir"
}
trap stop EXIT

"${as_owner[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
# A test cluster: no TCP, no durability it does not need (the SQLite half checks syncing).
"${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -p 5432 -c fsync=off -c synchronous_commit=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }

export KESTRONY_TEST_POSTGRES="postgresql:///postgres?host=$dir&port=5432&user=postgres"
echo "test-postgres: cluster up in $dir"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for build in "${builds[@]}"; do
    echo "test-postgres: $build"
    # Only the PostgreSQL half: the SQLite half ran with the rest of the suite.
    "$build/kestrony_server_tests" --gtest_filter='*/postgresql:*Postgres*' --gtest_brief=1
done
echo "test-postgres: passed"
