#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Kestrony.
# Idempotent: packages already present are skipped. Uses sudo when not root. When another
# package manager is busy it waits for it (KESTRONY_APT_LOCK_TIMEOUT seconds, default 600).
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/apt-locks.sh"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    libsdl2-dev libbox2d-dev libpugixml-dev libstb-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-comfortaa fonts-dejavu-core
    xvfb xauth libgl1-mesa-dri
    appstream desktop-file-utils
    libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev
    libcurl4-openssl-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: everything is already installed"
    exit 0
fi

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=(sudo)
    else
        echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
        exit 1
    fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# apt-get fails at once on a lock another package manager holds: wait for it first (and let
# apt-get wait for the dpkg lock itself, should one be taken in between).
read -r -a lock_options < <(apt_lock_options)
apt_wait_for_locks install-deps || exit 1
if ! "${SUDO[@]}" apt-get "${lock_options[@]}" update -qq; then
    echo "install-deps: apt-get update failed" >&2
    exit 1
fi
apt_wait_for_locks install-deps || exit 1
if ! "${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
    # Retry one by one so the failing package is named, with what apt-get said about it.
    for pkg in "${missing[@]}"; do
        apt_wait_for_locks install-deps || exit 1
        if ! out="$("${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "$pkg" 2>&1)"; then
            echo "$out" | tail -n 5 >&2
            echo "install-deps: package '$pkg' failed to install" >&2
            exit 1
        fi
    done
fi
echo "install-deps: done"
