#!/usr/bin/env bash
# scripts/web.sh serve: what is not a port is refused before anything is
# built; a port that is taken is said in one line, with a failing status,
# before anything claims to serve; and a served page finds what it links
# (the comparison page and its pictures). Run from scripts/web.sh test, once
# the page is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
holder='' server=''
cleanup() {
    [[ -z $holder ]] || kill "$holder" 2>/dev/null || true
    [[ -z $server ]] || kill "$server" 2>/dev/null || true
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

# The page, the comparison page as text, and at least one picture of it; no
# other answer than 200.
links_answer() {
    grep -q '^200 text/plain .*fixed-to-shaders\.md$' "$work/links" &&
        grep -q '^200 image/png ' "$work/links" && ! grep -qv '^200 ' "$work/links"
}

# A port that nothing listens on now, and one held by a listener of ours.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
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

# Served: the page, the comparison page that it links, as text, and its pictures.
port=$(free_port)
scripts/web.sh serve "$port" >"$work/out" 2>"$work/err" </dev/null &
server=$!
for _ in $(seq 1 600); do
    grep -q Serving "$work/out" 2>/dev/null && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
python3 - "http://127.0.0.1:$port/" >"$work/links" 2>&1 <<'EOF' || true
import re, sys, urllib.error, urllib.parse, urllib.request

def get(url):
    try:
        with urllib.request.urlopen(url, timeout=10) as answer:
            return answer.status, answer.headers.get_content_type(), answer.read()
    except urllib.error.HTTPError as error:
        return error.code, None, b''

site = sys.argv[1]
status, kind, page = get(site)
print(f'{status} {kind} /')
for link in re.findall(r'<a href="([^"]+)"', page.decode()):
    url = urllib.parse.urljoin(site, link)
    if not url.startswith(site):
        continue
    status, kind, text = get(url)
    print(f'{status} {kind} {link}')
    for picture in re.findall(r'!\[[^]]*\]\(([^):]+)\)', text.decode(errors='replace')):
        status, kind, _ = get(urllib.parse.urljoin(url, picture))
        print(f'{status} {kind} {picture}')
EOF
check "the page and what it links answer: $(tr '\n' ';' <"$work/links")" links_answer

if ((failures)); then
    echo "serve: $failures check(s) FAILED"
    exit 1
fi
