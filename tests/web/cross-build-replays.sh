#!/usr/bin/env bash
# Replays across builds: bot sessions recorded by the native build play back to the end in the
# node build of the game (WebAssembly), and the reverse, with every stored second matching.
#   tests/web/cross-build-replays.sh NATIVE_KESTRONY KESTRONY_NODE_JS [SEEDS] [FIRST_SEED] [SECONDS]
# SEEDS sessions a way (default 10) from FIRST_SEED (default 1), SECONDS each (default 60).
# Prints a line per way ("native -> wasm: 10 of 10 match to the end") and each seed that
# differs with the second it first differs in; exit code 1 when one differs.
set -uo pipefail
native="${1:?the native kestrony}"
node_js="${2:?kestrony_node.js of the web build}"
seeds="${3:-10}"
first="${4:-1}"
seconds="${5:-60}"
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
wasm() { node --no-experimental-fetch "$node_js" "$@"; }

status=0
for way in native-wasm wasm-native; do
    matched=0
    for ((s = first; s < first + seeds; ++s)); do
        file="$scratch/$way-$s.kreplay"
        if [ "$way" = native-wasm ]; then
            "$native" --headless --autoplay --seconds "$seconds" --seed "$s" --record "$file" >/dev/null 2>&1
            wasm --headless --replay "$file" >"$scratch/out" 2>&1
        else
            wasm --headless --autoplay --seconds "$seconds" --seed "$s" --record "$file" >/dev/null 2>&1
            "$native" --headless --replay "$file" >"$scratch/out" 2>&1
        fi
        got=$?
        if [ "$got" -eq 0 ]; then
            matched=$((matched + 1))
        else
            echo "  seed $s ($way) exited $got: $(grep -m1 'differs\|kestrony:' "$scratch/out" || tail -n1 "$scratch/out")"
            status=1
        fi
    done
    echo "${way/-/ -> }: $matched of $seeds match to the end"
done
exit "$status"
