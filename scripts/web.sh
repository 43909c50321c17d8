#!/usr/bin/env bash
# Builds spheremodern as a web page into build-web/, serves it, or tests it in headless browsers.
# build (the default): installs Debian's emscripten when missing and builds
#   the page into build-web/, a static site (index.html, spheremodern.js,
#   .wasm and .data).
# serve [PORT]: builds, then serves build-web/ on 127.0.0.1 (port 8000 unless
#   given) and prints the address; Ctrl-C stops it.
# test: builds the page and the native spheremodern, installs the test tools
#   (chromium and firefox-esr; puppeteer-core from the npm registry, pinned by
#   web/tests/package-lock.json, never a browser download), then compares
#   each view of the page in headless Chromium and Firefox with the
#   native program on a private Xvfb display. WEB_TEST_BROWSERS="chromium"
#   (or "firefox") tests in one only. WEB_SCREENSHOT=FILE also writes the
#   page's start picture; WEB_TEST_PICTURES=DIR keeps both pictures of every
#   view.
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
        port=${2:-8000}
        [[ $port =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || usage_error "not a port: $port"
        ;;
    *) usage_error "unknown task '$task'" ;;
esac

scripts/deps.sh web

# Debian's emscripten 3.1.6 runs its JavaScript tools with the machine's node
# and finds their modules (acorn) only where Debian's node looks; a node from
# elsewhere (nodesource's, say) must be told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Its cache of system libraries lives under /usr/share, which only root may
# write: others keep theirs in their own cache folder.
if [[ ! -w /usr/share/emscripten/cache ]]; then
    export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/emscripten
fi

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
        echo "Serving build-web/ at http://127.0.0.1:$port/ (Ctrl-C stops it)"
        exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web
        ;;
    test)
        scripts/deps.sh build run test web-test
        command -v npm >/dev/null || scripts/deps.sh npm
        build_page
        configure_and_build --quiet-configure --preset default -- spheremodern
        (cd web/tests && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
        start_private_display
        read -r -a browsers <<<"${WEB_TEST_BROWSERS:-}"
        node web/tests/browser-tests.mjs build-web build/examples/modern-gl "${browsers[@]}"
        ;;
esac
