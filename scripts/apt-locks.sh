# Sourced by the scripts that install Debian packages: waits until no other package manager
# (apt, dpkg, unattended-upgrades, a software centre) holds one of apt's locks, naming it, and
# gives up after a timeout instead of failing at once.
#
#   apt_wait_for_locks NAME   NAME prefixes the messages; returns 1 when the timeout passes
#   apt_lock_options          apt-get options that wait for the dpkg lock themselves too
#
# KESTRONY_APT_LOCK_TIMEOUT: seconds to wait (default 600). KESTRONY_APT_LOCKS: the lock files
# (space-separated), for tests.

apt_lock_timeout() {
    local timeout="${KESTRONY_APT_LOCK_TIMEOUT:-600}"
    if ! [[ "$timeout" =~ ^[0-9]+$ ]]; then
        echo "KESTRONY_APT_LOCK_TIMEOUT must be a whole number of seconds, not '$timeout'" >&2
        timeout=600
    fi
    echo "$timeout"
}

apt_lock_options() {
    echo "-o DPkg::Lock::Timeout=$(apt_lock_timeout 2>/dev/null)"
}

# The process holding a POSIX lock on FILE, as "name (pid N)"; nothing when it is free.
# apt and dpkg lock with fcntl(), which /proc/locks lists for everyone, root or not.
apt_lock_holder() {
    local file="$1" major minor ino pid
    [ -e "$file" ] || return 0
    read -r major minor ino < <(stat -L -c '%Hd %Ld %i' "$file" 2>/dev/null) || return 0
    [ -n "$ino" ] || return 0
    # /proc/locks names the file as major:minor:inode, the device numbers in hex.
    local want
    want="$(printf '%02x:%02x:%s' "$major" "$minor" "$ino")"
    pid="$(awk -v want="$want" '{
               # "1: POSIX  ADVISORY  WRITE 1234 fe:00:5678 0 EOF" ("->" marks a waiting lock)
               i = ($2 == "->") ? 1 : 0
               if ($(6 + i) == want) { print $(5 + i); exit }
           }' /proc/locks 2>/dev/null)"
    [ -n "$pid" ] || return 0
    local name
    name="$(cat "/proc/$pid/comm" 2>/dev/null || echo "process")"
    echo "$name (pid $pid)"
}

apt_wait_for_locks() {
    local who="$1" timeout waited=0 told="" file held holder
    local locks="${KESTRONY_APT_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"
    timeout="$(apt_lock_timeout)"
    while :; do
        holder=""
        for file in $locks; do
            holder="$(apt_lock_holder "$file")"
            if [ -n "$holder" ]; then held="$file"; break; fi
        done
        if [ -z "$holder" ]; then
            [ -z "$told" ] || echo "$who: $held is free after ${waited} s" >&2
            return 0
        fi
        file="$held"
        if [ "$waited" -ge "$timeout" ]; then
            echo "$who: $holder still holds $file after ${timeout} s; let it finish (or stop it) and run again" >&2
            return 1
        fi
        if [ "$told" != "$holder $file" ]; then
            echo "$who: waiting for $holder to release $file (up to ${timeout} s; KESTRONY_APT_LOCK_TIMEOUT changes it)" >&2
            told="$holder $file"
        fi
        sleep 1
        waited=$((waited + 1))
    done
}
