#!/usr/bin/env bash
# Sets up, builds and starts kestrony-server on SQLite, serving the web page (build-web/site,
# made by scripts/build-web.sh) from the same address when it is there. Extra arguments go to
# the server (see kestrony-server --help).
#   KESTRONY_LISTEN  HOST:PORT to serve on (127.0.0.1:8080)
#   KESTRONY_DB      the database (sqlite: in ~/.local/share/kestrony-server/server.db)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target kestrony-server
data="${XDG_DATA_HOME:-$HOME/.local/share}/kestrony-server"
mkdir -p "$data"
args=(--db "${KESTRONY_DB:-sqlite:$data/server.db}" --listen "${KESTRONY_LISTEN:-127.0.0.1:8080}")
if [ -f "$here/build-web/site/index.html" ]; then
    args+=(--site "$here/build-web/site")
else
    echo "serve: build-web/site is missing (scripts/build-web.sh makes it); serving the API only" >&2
fi
exec "$here/build/kestrony-server" "${args[@]}" "$@"
