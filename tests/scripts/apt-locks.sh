#!/usr/bin/env bash
# scripts/apt-locks.sh against lock files held the way apt and dpkg hold theirs (fcntl locks):
# it names the holder and the file, waits for the lock to go, and gives up after its timeout.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$here/scripts/apt-locks.sh"
scratch="$(mktemp -d)"
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() { echo "apt-locks: FAIL $*" >&2; failures=$((failures + 1)); }

# Holds FILE with an fcntl lock for SECONDS in a process named "pkg-manager".
hold() {
    python3 - "$1" "$2" <<'PY' &
import fcntl, sys, time
f = open(sys.argv[1], "w")
fcntl.lockf(f, fcntl.LOCK_EX)
open("/proc/self/comm", "w").write("pkg-manager")
open(sys.argv[1] + ".held", "w").close()
time.sleep(float(sys.argv[2]))
PY
    holder=$!
    for _ in $(seq 100); do [ -e "$1.held" ] && return; sleep 0.05; done
    fail "the lock holder did not start"
}

free="$scratch/free" busy="$scratch/busy"
touch "$free" "$busy"
export KESTRONY_APT_LOCKS="$scratch/missing $free $busy"

# Nothing holds a lock: no wait, no message.
out="$(KESTRONY_APT_LOCK_TIMEOUT=5 apt_wait_for_locks test 2>&1)" || fail "free locks were not passed: $out"
[ -z "$out" ] || fail "free locks gave a message: $out"

# Held past the timeout: a message naming the holder and the file, then a failure.
hold "$busy" 30
out="$(KESTRONY_APT_LOCK_TIMEOUT=1 apt_wait_for_locks test 2>&1)" && fail "a held lock passed"
grep -q "waiting for pkg-manager (pid $holder) to release $busy" <<<"$out" || fail "no wait message: $out"
grep -q "still holds $busy after 1 s" <<<"$out" || fail "no timeout message: $out"
kill "$holder"; wait "$holder" 2>/dev/null; rm -f "$busy.held"

# Held for a while: it waits and goes on once the lock is released.
hold "$busy" 2
start=$SECONDS
out="$(KESTRONY_APT_LOCK_TIMEOUT=20 apt_wait_for_locks test 2>&1)" || fail "a lock released in time was not waited for: $out"
grep -q "$busy is free after" <<<"$out" || fail "no message when the lock went: $out"
[ $((SECONDS - start)) -ge 1 ] || fail "it did not wait"
wait "$holder" 2>/dev/null; holder=""

# The options make apt-get wait for the dpkg lock itself as well.
[ "$(KESTRONY_APT_LOCK_TIMEOUT=42 apt_lock_options)" = "-o DPkg::Lock::Timeout=42" ] || fail "apt_lock_options: $(apt_lock_options)"

[ "$failures" -eq 0 ] && echo "apt-locks: all passed"
exit $((failures > 0))
