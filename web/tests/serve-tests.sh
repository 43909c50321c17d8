#!/usr/bin/env bash
# scripts/web.sh serve: what is not a port is refused before anything is
# built, and a port that is taken is said in one line, with a failing status,
# before anything claims to serve. Run from scripts/web.sh test, once the page
# is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
holder=
cleanup() {
    [[ -z $holder ]] || kill "$holder" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {  # check WHAT COMMAND...: the line for WHAT, by whether COMMAND succeeds
    local what=$1
    shift
    if "$@"; then
        echo "ok: serve: $what"
    else
        echo "FAILED: serve: $what"
        failures=$((failures + 1))
    fi
}

# serve SECONDS PORT: scripts/web.sh serve PORT, stopped after SECONDS if it
# is still running (serving, where it should not be); its status in $status,
# its output in $work/out and $work/err.
serve() {
    status=0
    timeout "$1" scripts/web.sh serve "$2" >"$work/out" 2>"$work/err" </dev/null || status=$?
}

# Refused in its own words first (no shell error before them), with status 2
# and nothing on standard output, where the build would speak.
refused() {
    [[ $status -eq 2 && ! -s $work/out && $(head -n 1 "$work/err") == *'not a port'* ]]
}

said_in_use() {
    [[ $status -ne 0 && $(tail -n 1 "$work/err") == "web.sh: cannot serve on 127.0.0.1:$1: Address already in use" ]] &&
        ! grep -q Serving "$work/out"
}

# A port held by a listener of ours.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(300)' >"$work/held" &
holder=$!
until [[ -s $work/held ]]; do sleep 0.05; done
held=$(cat "$work/held")

for port in 0 65536 99999 08000 010 -1 8e3 abc ''; do
    serve 10 "$port"
    check "'$port' is refused as no port (status $status: $(head -n 1 "$work/err"))" refused
done

serve 300 "$held"
check "a port in use: status $status, last said \"$(tail -n 1 "$work/err")\"" said_in_use "$held"

if ((failures)); then
    echo "serve: $failures check(s) FAILED"
    exit 1
fi
