#!/usr/bin/env bash
# Builds Kestrony for the browser with Debian's Emscripten (3.1.6, clang 14, libc++ 13).
#
#   scripts/build-web.sh            libraries (once) and the game page: build-web/site/
#   scripts/build-web.sh --test     also the unit tests under node, the end-to-end test in Chromium,
#                                   bot replays across this and the native build (build/) and the
#                                   page against that build's kestrony-server
#   scripts/build-web.sh --serve [PORT]  build, then serve the page on http://localhost:8080/
#
# SDL2, Box2D, pugixml and GoogleTest for the web are built from Debian's source packages
# into a prefix outside the work tree ($KESTRONY_WEB_DEPS, default ~/.cache/kestrony-web),
# once; later builds reuse it. When the machine has no deb-src entries for its Debian
# archive, a file with them is added to /etc/apt/sources.list.d/ (the script says so).
# Nothing is downloaded from anywhere but Debian's archive (and, for --test, nothing at all).
# Builds and tests on every core; CMAKE_BUILD_PARALLEL_LEVEL=N caps them at N jobs. The build
# ends with the page's download sizes, raw and gzipped.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/apt-locks.sh"

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTRONY_WEB_BUILD:-$here/build-web}"
deps="${KESTRONY_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrony-web}"
build_type="${KESTRONY_WEB_BUILD_TYPE:-Release}"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc 2>/dev/null || echo 2)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "build-web: CMAKE_BUILD_PARALLEL_LEVEL must be a whole number above 0, not '$jobs'" >&2
    exit 2
fi
run_tests=0
serve_port=""

while [ $# -gt 0 ]; do
    case "$1" in
        --test) run_tests=1 ;;
        --serve)
            serve_port=8080
            if [[ "${2:-}" =~ ^[0-9]+$ ]]; then serve_port="$2"; shift; fi ;;
        -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "build-web: unknown option '$1' (see --help)" >&2; exit 2 ;;
    esac
    shift
done

say() { echo "build-web: $*" >&2; }
fail() { echo "build-web: $*" >&2; exit 1; }
stamp_time() { date +%s; }

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then SUDO=(sudo); fi
fi
need_root() {
    if [ "$(id -u)" -ne 0 ] && [ ${#SUDO[@]} -eq 0 ]; then
        fail "need root or sudo to $1"
    fi
}

# ---------------------------------------------------------------- packages
packages=(emscripten nodejs dpkg-dev cmake ninja-build googletest libstb-dev fonts-comfortaa fonts-dejavu-core
          python3-fonttools)
if [ "$run_tests" = 1 ]; then packages+=(chromium); fi
missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
    fi
done
apt_updated=0
read -r -a lock_options < <(apt_lock_options)
if [ ${#missing[@]} -gt 0 ]; then
    need_root "install ${missing[*]}"
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_wait_for_locks build-web || exit 1
    "${SUDO[@]}" apt-get "${lock_options[@]}" update -qq || fail "apt-get update failed"
    apt_updated=1
    apt_wait_for_locks build-web || exit 1
    if ! "${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
        for pkg in "${missing[@]}"; do
            apt_wait_for_locks build-web || exit 1
            out="$("${SUDO[@]}" apt-get "${lock_options[@]}" install -y -qq --no-install-recommends "$pkg" 2>&1)" \
                || { echo "$out" | tail -n 5 >&2; fail "package '$pkg' failed to install"; }
        done
    fi
fi
command -v emcmake >/dev/null || fail "emcmake not found although emscripten is installed"
emcc_version="$(emcc --version 2>/dev/null | head -n1 | sed -n 's/.* \([0-9][0-9.]*\) .*/\1/p')"
[ -n "$emcc_version" ] || fail "emcc does not run (emcc --version failed)"
[ "$emcc_version" = "3.1.6" ] || say "warning: this script is made for Emscripten 3.1.6, found $emcc_version"

# Node runs the compiler's JavaScript parts and the built tests; Debian keeps its node
# modules (acorn, ...) in /usr/share/nodejs. Node's own fetch() cannot read a local .wasm.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
node_flags="--no-experimental-fetch"
# Compiler caches hit across clones of the work tree (CI builds in a fresh one).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$here}"

# ---------------------------------------------------------------- Debian sources
# deb-src stanzas for every Debian 'deb' entry (deb822 .sources and one-line .list files).
debian_src_entries() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             {
                 if ($0 ~ /(^|\n)Enabled:[ \t]*no/) next
                 if ($0 !~ /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/) next
                 if ($0 !~ /(^|\n)URIs:[^\n]*debian/) next
                 n = split($0, lines, "\n"); out = ""
                 for (i = 1; i <= n; i++) {
                     if (lines[i] ~ /^#/) continue
                     if (lines[i] ~ /^Types:/) lines[i] = "Types: deb-src"
                     out = out lines[i] "\n"
                 }
                 printf "%s\n", out
             }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '/^[ \t]*deb[ \t]/ && /debian/ { sub(/^[ \t]*deb/, "Types: deb-src\nX-Line:"); print; print "" }' "$f" \
            | awk 'BEGIN { RS = ""; ORS = "\n\n" }
                   { split($0, l, "\n"); sub(/^X-Line:[ \t]*/, "", l[2]); m = split(l[2], w, /[ \t]+/)
                     opts = ""; k = 1
                     if (w[1] ~ /^\[/) { while (k <= m && w[k] !~ /\]$/) { opts = opts " " w[k]; k++ } opts = opts " " w[k]; k++ }
                     comps = ""; for (j = k + 2; j <= m; j++) comps = comps " " w[j]
                     signed = ""; if (opts ~ /signed-by=/) { s = opts; sub(/.*signed-by=/, "", s); sub(/[ \]].*/, "", s); signed = "Signed-By: " s "\n" }
                     printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n%s\n", w[k], w[k + 1], comps, signed }'
    done
}

have_sources() { apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2$'; }

ensure_deb_src() {
    if have_sources; then return; fi
    if [ "$apt_updated" = 0 ]; then
        need_root "update the package lists"
        apt_wait_for_locks build-web || exit 1
        "${SUDO[@]}" apt-get "${lock_options[@]}" update -qq || fail "apt-get update failed"
        apt_updated=1
        if have_sources; then return; fi
    fi
    local list=/etc/apt/sources.list.d/kestrony-debian-src.sources entries
    entries="$(debian_src_entries)"
    [ -n "$entries" ] || fail "no Debian 'deb' entry found in /etc/apt/sources.list* to add source entries for"
    need_root "add Debian's source entries ($list)"
    say "this machine has no deb-src entries: adding Debian's source entries for the same archive to $list"
    printf '# Added by Kestrony'"'"'s scripts/build-web.sh: the sources of the libraries it builds for the web.\n%s\n' \
        "$entries" | "${SUDO[@]}" tee "$list" >/dev/null
    sed 's/^/build-web:   /' "$list" >&2
    apt_wait_for_locks build-web || exit 1
    "${SUDO[@]}" apt-get "${lock_options[@]}" update -qq || fail "apt-get update failed after adding $list"
    have_sources || fail "apt-get still finds no source of libsdl2 after adding $list"
}

# ---------------------------------------------------------------- web libraries
# One stamp per library in the prefix, naming the source version and the flags: a change
# of either rebuilds it, anything else reuses it. The exceptions are WebAssembly's own, as the
# game's (cmake/Web.cmake).
web_exceptions="-fwasm-exceptions"
web_cflags="-sUSE_SDL=0 $web_exceptions -O2"
prefix="$deps/prefix"
# The page's own SDL2: SDL_LEAN_AND_MEAN leaves out the software renderer, the surface
# blitters and YUV, which a page drawing through WebGL never calls, and so go the subsystems
# and drivers the game never opens (joysticks, haptics, sensors, power, locale; the offscreen,
# dummy and disk drivers).
page_prefix="$deps/prefix-page"
mkdir -p "$deps/src" "$deps/build" "$prefix" "$page_prefix"

source_dir() {  # source package -> unpacked folder (fetched with apt-get source once)
    local pkg="$1" dir
    dir="$(find "$deps/src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n1 || true)"
    if [ -z "$dir" ]; then
        ensure_deb_src
        mkdir -p "$deps/src/$pkg"
        say "apt-get source $pkg"
        (cd "$deps/src/$pkg" && apt-get source -qq "$pkg" >/dev/null 2>"$deps/src/$pkg.log") \
            || { cat "$deps/src/$pkg.log" >&2; fail "apt-get source $pkg failed"; }
        dir="$(find "$deps/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
    fi
    [ -n "$dir" ] || fail "apt-get source $pkg left no source folder in $deps/src/$pkg"
    echo "$dir"
}

build_library() {  # name, source folder, cmake options... (LIB_PREFIX, LIB_CFLAGS: elsewhere, other flags)
    local name="$1" src="$2"; shift 2
    local into="${LIB_PREFIX:-$prefix}" cflags="${LIB_CFLAGS:-$web_cflags}"
    local stamp="$into/.built-$name" want
    want="$(basename "$src") $emcc_version $cflags $*"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
    local t0 log="$deps/build/$name.log"
    t0="$(stamp_time)"
    say "building $name for the web ($(basename "$src"))"
    rm -rf "$deps/build/$name"
    if ! { emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
               -DCMAKE_INSTALL_PREFIX="$into" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cflags" \
               -DBUILD_SHARED_LIBS=OFF "$@" &&
           cmake --build "$deps/build/$name" -j "$jobs" &&
           cmake --install "$deps/build/$name"; } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        fail "building $name for the web failed (whole log: $log)"
    fi
    echo "$want" >"$stamp"
    say "$name built in $(( $(stamp_time) - t0 )) s"
}

deps_t0="$(stamp_time)"
# SDL2: core only, no threads (a page without cross-origin isolation has none), the browser's
# WebGL renderer and Web Audio.
sdl_options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF)
build_library sdl2 "$(source_dir libsdl2)" "${sdl_options[@]}"
LIB_PREFIX="$page_prefix" LIB_CFLAGS="$web_cflags -DSDL_LEAN_AND_MEAN=1" \
    build_library sdl2-page "$(source_dir libsdl2)" "${sdl_options[@]}" \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_OFFSCREEN=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DISKAUDIO=OFF
build_library box2d "$(source_dir box2d)" \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_library pugixml "$(source_dir pugixml)" -DPUGIXML_BUILD_TESTS=OFF
if [ "$run_tests" = 1 ]; then
    [ -f /usr/src/googletest/CMakeLists.txt ] || fail "/usr/src/googletest is missing (package googletest)"
    gtest_version="$(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)"
    mkdir -p "$deps/src/googletest"
    ln -sfn /usr/src/googletest "$deps/src/googletest/googletest-$gtest_version"
    build_library googletest "$deps/src/googletest/googletest-$gtest_version" \
        -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
fi
say "web libraries ready in $prefix ($(( $(stamp_time) - deps_t0 )) s)"

# ---------------------------------------------------------------- the game
game_t0="$(stamp_time)"
tests_flag=OFF
[ "$run_tests" = 1 ] && tests_flag=ON
mkdir -p "$build"
# Warnings are errors in the native builds (g++); clang's extra warnings here are shown, not fatal.
emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
    -DKESTRONY_WEB_PREFIX="$prefix" -DKESTRONY_WEB_EXCEPTIONS="$web_exceptions" \
    -DKESTRONY_WEB_PAGE_SDL="$page_prefix/lib/libSDL2.a" \
    -DKESTRONY_WERROR=OFF -DKESTRONY_BENCH=OFF -DKESTRONY_TESTS="$tests_flag" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);$node_flags" >"$build/cmake.log" 2>&1 \
    || { tail -n 40 "$build/cmake.log" >&2; fail "cmake for the web build failed"; }
cmake --build "$build" -j "$jobs" || fail "the web build failed"
say "built in $(( $(stamp_time) - game_t0 )) s: the page in $build/site/ (index.html, index.js, index.wasm, index.data, manifest, icons, sw.js)"

# What a first visit downloads: the files the service worker keeps, and the worker. Gzipped at
# gzip's default level, as a server compresses on the fly, and with brotli's best (when the
# brotli tool is there). The README quotes this line.
size_text() {  # bytes -> "2.18 MB" or "135 kB"
    awk -v b="$1" 'BEGIN { if (b >= 200000) printf "%.2f MB", b / 1e6; else printf "%.0f kB", b / 1e3 }'
}
print_sizes() {
    local site="$1" file raw zipped total=0 total_z=0 total_b=0 rest=0 rest_z=0 part=""
    local files
    files="$(sed -n "s/^const DIGESTS = {\(.*\)};/\1/p" "$site/sw.js" | grep -o "'[^']*':" | tr -d "':")"
    [ -n "$files" ] || { echo "(none: $site/sw.js lists no files)"; return; }
    declare -A shown=()
    for file in $files sw.js; do
        raw="$(wc -c <"$site/$file")"
        zipped="$(gzip -6 -c "$site/$file" | wc -c)"
        total=$((total + raw)) total_z=$((total_z + zipped))
        if command -v brotli >/dev/null 2>&1; then
            total_b=$((total_b + $(brotli -c -q 11 "$site/$file" | wc -c)))
        fi
        case "$file" in
            index.wasm|index.js|index.data) shown[$file]="$(size_text "$raw") ($(size_text "$zipped"))" ;;
            *) rest=$((rest + raw)) rest_z=$((rest_z + zipped)) ;;
        esac
    done
    [ -z "${shown[index.wasm]:-}" ] || part+=", \`index.wasm\` ${shown[index.wasm]}"
    [ -z "${shown[index.js]:-}" ] || part+=", \`index.js\` ${shown[index.js]}"
    [ -z "${shown[index.data]:-}" ] || part+=", the font ${shown[index.data]}"
    local brotli_part=""
    [ "$total_b" = 0 ] || brotli_part=" With brotli (a server that has it): $(size_text "$total_b")."
    echo "The first visit transfers $(size_text "$total") ($(size_text "$total_z") gzipped):${part#,}, the rest $(size_text "$rest") ($(size_text "$rest_z")).$brotli_part"
}
say "download sizes: $(print_sizes "$build/site")"

if [ "$run_tests" = 1 ]; then
    failures=()
    t0="$(stamp_time)"
    (cd "$build" && ctest --output-on-failure --progress -j "$jobs" --timeout 600) || failures+=("unit tests under node")
    say "unit tests under node took $(( $(stamp_time) - t0 )) s"
    t0="$(stamp_time)"
    node "$here/tests/web/e2e.mjs" --site "$build/site" --out "$build/e2e" || failures+=("end-to-end test")
    say "end-to-end test took $(( $(stamp_time) - t0 )) s (screenshots in $build/e2e/)"
    # Replays across builds and the page against a real game server, when a native build is
    # there to pair with (KESTRONY_NATIVE_BUILD).
    native="${KESTRONY_NATIVE_BUILD:-$here/build}/kestrony"
    if [ -x "$native" ] && [ -x "$native-server" ]; then
        t0="$(stamp_time)"
        node "$here/tests/web/server-page.mjs" --site "$build/site" --server "$native-server" --game "$native" \
            || failures+=("the page against a game server")
        say "the page against a game server took $(( $(stamp_time) - t0 )) s"
    else
        say "the page against a game server skipped: no native kestrony and kestrony-server in $(dirname "$native")"
    fi
    if [ -x "$native" ]; then
        t0="$(stamp_time)"
        "$here/tests/web/cross-build-replays.sh" "$native" "$build/kestrony_node.js" 10 || failures+=("replays across builds")
        say "replays across builds took $(( $(stamp_time) - t0 )) s"
    else
        say "replays across builds skipped: no native build at $native (KESTRONY_NATIVE_BUILD names its folder)"
    fi
    [ ${#failures[@]} -eq 0 ] || fail "failed: ${failures[*]}"
fi

if [ -n "$serve_port" ]; then
    say "serving $build/site on http://localhost:$serve_port/ (Ctrl-C stops)"
    exec node "$here/tests/web/serve.mjs" "$build/site" "$serve_port"
fi
