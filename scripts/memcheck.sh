#!/usr/bin/env bash
# Memory check of the real viewer: a scripted session under valgrind or the ASan build.
# The session runs on a private Xvfb display (drags with the left button, the
# right button and both; every key; resizes; Escape), under valgrind's
# memcheck or in the AddressSanitizer build.
# Fails on any invalid read or write, any other memcheck error outside the
# suppressed GL/X libraries, a sanitizer report, or an exit status other than 0.
#
# Usage: scripts/memcheck.sh [valgrind|asan]      (default: valgrind)
#   MEMCHECK_BUILD_DIR=dir  use the sphereviewer already built in dir/app
#                           instead of building preset "default" (or "asan")
#   MEMCHECK_VIEWER=path    run this program as it is (no packages, no build);
#                           its folder is the working directory
#   MEMCHECK_ARGS="..."     command-line arguments for the program
#   MEMCHECK_TIMEOUT=s      limit for the whole session (default 240 s)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib.sh
answer_help "$@"
me=memcheck

mode=${1:-valgrind}
(($# <= 1)) || usage_error "too many arguments"
case "$mode" in
    valgrind) preset=default ;;
    asan) preset=asan ;;
    --session) ;;  # internal: the part that runs on the private display
    *) usage_error "unknown mode '$mode'" ;;
esac

log() { echo "$me: $*" >&2; }

# Wait (bounded) until the viewer has printed the reshape report for WxH.
wait_for_size() {
    local width=$1 height=$2
    for _ in $(seq 1 "$step_wait"); do
        grep -q "^window resized: $width x $height\$" "$out/viewer.out" && return 0
        kill -0 "$viewer_pid" 2>/dev/null || { log "viewer ended early"; return 1; }
        sleep 1
    done
    log "no reshape report for ${width}x${height}"
    return 1
}

drag() {  # drag BUTTON... : press the buttons, move in steps, release them
    local button
    xdotool mousemove --window "$window" 400 250
    for button in "$@"; do xdotool mousedown "$button"; done
    xdotool mousemove --window "$window" 430 260 mousemove --window "$window" 470 280 \
            mousemove --window "$window" 520 230 mousemove --window "$window" 480 200
    for button in "$@"; do xdotool mouseup "$button"; done
    sleep 1
}

session() {
    out=$MEMCHECK_OUT
    step_wait=$MEMCHECK_STEP_WAIT
    # The viewer reads earth2048.bmp from its working directory.
    cd "$(dirname "$MEMCHECK_VIEWER")"
    if [[ ! -f earth2048.bmp ]]; then
        log "no earth2048.bmp beside the viewer: the session runs without the texture"
    fi
    local runner=()
    if [[ $MEMCHECK_MODE == valgrind ]]; then
        # Mesa's software rasteriser on one thread keeps valgrind's run short.
        export LP_NUM_THREADS=0
        runner=(valgrind --tool=memcheck --error-exitcode=99 --num-callers=40
                --track-origins=yes --leak-check=no
                "--suppressions=$root/tests/memcheck/gl-x-libraries.supp"
                "--log-file=$out/memcheck.log")
    else
        # Leaks inside the GL driver at exit are not this check's business.
        export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:exitcode=98:log_path=$out/asan"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=97:log_path=$out/ubsan"
    fi
    local arguments=()
    read -r -a arguments <<<"${MEMCHECK_ARGS:-}"
    "${runner[@]}" "./$(basename "$MEMCHECK_VIEWER")" "${arguments[@]}" \
        >"$out/viewer.out" 2>"$out/viewer.err" &
    viewer_pid=$!

    window=$(timeout "$step_wait" xdotool search --sync --onlyvisible --name sphereviewer | head -1) ||
        { log "the viewer window did not appear"; return 1; }
    wait_for_size 1500 500

    drag 1      # orbit
    drag 3      # distance
    drag 1 3    # both held at once

    xdotool mousemove --window "$window" 300 200
    xdotool windowfocus --sync "$window"
    # d three times steps filled -> lines -> points -> filled; D the same key;
    # space twice reverses the normals and back; x is no command.
    xdotool key --delay 200 d d d D space space x
    sleep 2

    xdotool windowsize "$window" 900 400
    wait_for_size 900 400
    # X refuses windows of height 0 and xdotool keeps the old height for a 0,
    # so the smallest drawable height, 1, stands in for a window shrunk away.
    xdotool windowsize "$window" 600 0
    xdotool windowsize "$window" 600 1
    wait_for_size 600 1
    xdotool windowsize "$window" 1500 500
    wait_for_size 1500 500

    xdotool windowfocus --sync "$window"
    xdotool key Escape
    local status=0
    wait "$viewer_pid" || status=$?
    return "$status"
}

if [[ $mode == --session ]]; then
    session
    exit $?
fi

viewer=${MEMCHECK_VIEWER:-}
if [[ -z $viewer ]]; then
    scripts/deps.sh build run test
    if [[ $mode == valgrind ]]; then
        scripts/deps.sh check
    fi
    build_dir=${MEMCHECK_BUILD_DIR:-}
    if [[ -z $build_dir ]]; then
        configure_and_build --preset "$preset" -- sphereviewer >/dev/null
        build_dir=$root/build
        [[ $preset == default ]] || build_dir=$root/build-$preset
    fi
    viewer=$build_dir/app/sphereviewer
fi
viewer=$(cd "$(dirname "$viewer")" && pwd)/$(basename "$viewer")
[[ -x $viewer ]] || { log "no program at $viewer"; exit 2; }

out=$(mktemp -d "${TMPDIR:-/tmp}/memcheck.XXXXXX")
limit=${MEMCHECK_TIMEOUT:-240}
log "$mode run of $viewer, logs in $out"

status=0
MEMCHECK_MODE=$mode MEMCHECK_VIEWER=$viewer MEMCHECK_OUT=$out MEMCHECK_STEP_WAIT=90 \
    on_private_display timeout -k 10 "$limit" "$0" --session || status=$?

verdict=0
if [[ $status -eq 124 || $status -eq 137 ]]; then
    log "the session did not finish within ${limit} s"
    verdict=1
elif [[ $status -ne 0 ]]; then
    log "the viewer's session ended with status $status (99: memcheck errors, 98: ASan, 97: UBSan)"
    verdict=1
fi
if [[ -f $out/memcheck.log ]]; then
    grep -E 'ERROR SUMMARY' "$out/memcheck.log" | tail -1 >&2 || true
    if grep -qE 'Invalid (read|write)|uninitialised|Mismatched|Invalid free' "$out/memcheck.log"; then
        log "memcheck found errors:"
        grep -E -A 12 'Invalid (read|write)|uninitialised|Mismatched|Invalid free' "$out/memcheck.log" | head -80 >&2
        verdict=1
    fi
fi
if compgen -G "$out/[au]*san.*" >/dev/null; then
    log "sanitizer reports:"
    cat "$out"/[au]*san.* | head -80 >&2
    verdict=1
fi
if [[ $verdict -ne 0 ]]; then
    log "FAILED (viewer output and logs kept in $out)"
    exit 1
fi
log "passed: $(grep -c '^window resized:' "$out/viewer.out") reshapes, exit status 0"
rm -rf "$out"
