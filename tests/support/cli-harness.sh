# Shared by the scripts that run the program as a user does. Sourced with the program's path as
# $1: sets `game` and a `scratch` folder removed at exit, counts failures with `fail`, and
# checks an exit code and a message with `expect CODE TEXT ARGS...`.
game="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect CODE TEXT ARGS...: the exit code, and TEXT somewhere in standard error.
expect() {
    local code="$1" text="$2"
    shift 2
    local err="$scratch/stderr"
    timeout 60 "$game" "$@" >/dev/null 2>"$err"
    local got=$?
    [ "$got" -eq "$code" ] || fail "$* exited $got, not $code: $(head -c 300 "$err")"
    grep -qF -- "$text" "$err" || fail "$* did not say '$text': $(head -c 300 "$err")"
}
