#!/usr/bin/env bash
# Builds spheremodern as a web page into build-web/, serves it, or tests it in headless browsers.
# build (the default): installs Debian's emscripten when missing and builds
#   the page into build-web/, a static site (index.html and its scripts,
#   spheremodern.js and .wasm, the earth image, and the comparison page that
#   it links, in docs/).
# serve [PORT]: builds, then serves build-web/ on 127.0.0.1 (port 8000 unless
#   given: a decimal number from 1 to 65535, no leading zero) and prints the
#   address once it is serving; Ctrl-C stops it.
# test: builds the page, the native spheremodern and spheremesh (whose OBJ
#   files the page's must equal), installs the test tools
#   (chromium and firefox-esr; puppeteer-core from the npm registry, pinned by
#   web/tests/package-lock.json, never a browser download), checks serve, then
#   compares each view of the page in headless Chromium and Firefox with the
#   native program on a private Xvfb display, and prints how soon each
#   browser drew the first spheres and the textured one; WEB_PASTE=1 also
#   pastes those times into docs/web-page.md when every check passed.
#   WEB_TEST_BROWSERS="chromium" (or "firefox")
#   tests in one only. WEB_SCREENSHOT=FILE also writes the page's start
#   picture; WEB_TEST_PICTURES=DIR keeps both pictures of every view.
# Usage: scripts/web.sh [build | serve [PORT] | test]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"

task=${1:-build}
case "$task" in
    build | test) (($# <= 1)) || usage_error "$task takes no arguments" ;;
    serve)
        (($# <= 2)) || usage_error "serve takes at most a port"
        port=${2-8000}
        # Written as a number is, so that no one reads "010" as 8 (bash) or 10 (Python).
        [[ $port =~ ^[1-9][0-9]{0,4}$ ]] && ((port <= 65535)) ||
            usage_error "not a port: '$port' (a decimal number from 1 to 65535, no leading zero)"
        ;;
    *) usage_error "unknown task '$task'" ;;
esac

scripts/deps.sh web

# Debian's emscripten 3.1.6 runs its JavaScript tools with the machine's node
# and finds their modules (acorn) only where Debian's node looks; a node from
# elsewhere (nodesource's, say) must be told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its system libraries come prebuilt, in a cache under /usr/share that is
# frozen (never built into) and serves every user as it is: a cache of one's
# own (EM_CACHE) would be empty, and frozen too.

build_page() {
    emcmake cmake --preset web >/dev/null
    cmake --build --preset web -j "$jobs"
}

case "$task" in
    build)
        build_page
        echo "The page is in build-web/: scripts/web.sh serve, then open the address it prints."
        ;;
    serve)
        build_page
        exec python3 - "$me" "$port" build-web <<'EOF'
import functools, http.server, sys

me, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]

class Handler(http.server.SimpleHTTPRequestHandler):
    # The comparison page is Markdown: shown as text, not handed over as a download.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.md': 'text/plain; charset=utf-8'}

# The port is taken before anything claims to serve on it.
try:
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', port), functools.partial(Handler, directory=folder))
except OSError as error:
    sys.exit(f'{me}: cannot serve on 127.0.0.1:{port}: {error.strerror}')
print(f'Serving {folder}/ at http://127.0.0.1:{port}/ (Ctrl-C stops it)', flush=True)
with server:
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
EOF
        ;;
    test)
        # The block is checked before the long run, so that the paste at its end cannot fail.
        page=docs/web-page.md
        if [[ ${WEB_PASTE:-} == 1 ]]; then
            check_block "$page" web-first-draws || die "$page cannot take the first-draw times"
            stamp=$(measurement_stamp WEB_PASTE=1 \
                ${WEB_TEST_BROWSERS:+WEB_TEST_BROWSERS=\"$WEB_TEST_BROWSERS\"} scripts/dev web test)
        fi
        scripts/deps.sh build run test web-test
        command -v npm >/dev/null || scripts/deps.sh npm
        build_page
        configure_and_build --quiet-configure --preset default -- spheremodern spheremesh
        (cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
        web/tests/serve-tests.sh
        web/tests/sandbox-message.sh
        start_private_display
        read -r -a browsers <<<"${WEB_TEST_BROWSERS:-}"
        first_draws=$(mktemp)
        on_exit "rm -f '$first_draws'"
        WEB_TEST_FIRST_DRAWS=$first_draws \
            node web/tests/browser-tests.mjs build-web build/examples/modern-gl build/tools/spheremesh \
            "${browsers[@]}"
        if [[ ${WEB_PASTE:-} == 1 ]]; then
            paste_measured_text "$page" web-first-draws "$stamp" <"$first_draws"
            echo "pasted the first-draw times into $page"
        fi
        ;;
esac
