#!/usr/bin/env bash
# Redraws docs/screenshots/ from the real viewer and spheremodern on a private display.
# Builds the viewer, runs it on a private Xvfb display and writes PNG pictures
# of its views into docs/screenshots/:
#   viewer.png      the start view (the README's picture)
#   filled.png      the filled surfaces (the start mode)
#   lines.png       after d: triangle outlines
#   points.png      after d twice: vertices only
#   inside-out.png  after space: normals and winding reversed
#   turned.png      after a left drag of 60 pixels right and 40 down
#   modern.png      spheremodern's start view (docs/fixed-to-shaders.md)
# Usage: scripts/screenshot.sh   (BUILD_DIR=... to use another build directory)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"
(($# == 0)) || usage_error "no arguments expected"

scripts/deps.sh build run test
build_dir=${BUILD_DIR:-build}
programs=(sphereviewer spheremodern)
if [[ "$build_dir" == build ]]; then
    configure_and_build --preset default -- "${programs[@]}"
else
    cmake --build "$build_dir" -j "$jobs" --target "${programs[@]}"
fi
[[ -f "$build_dir/app/earth2048.bmp" ]] ||
    die "$build_dir/app/earth2048.bmp is missing; the right sphere would be plain."

out_dir=$root/docs/screenshots
mkdir -p "$out_dir"
work=$(mktemp -d)
on_exit 'rm -rf "$work"'
start_private_display
viewer_pid=
on_exit '[[ -z $viewer_pid ]] || { kill "$viewer_pid"; wait "$viewer_pid"; } 2>/dev/null'

# Polls a command until it succeeds, at most about 10 seconds.
poll() {
    local tries=0
    until "$@"; do
        tries=$((tries + 1))
        if ((tries > 200)); then
            die "gave up waiting for: $*"
        fi
        sleep 0.05
    done
}

(cd "$build_dir/app" && exec ./sphereviewer >"$work/stdout") &
viewer_pid=$!
find_window() { window=$(xdotool search --onlyvisible --name sphereviewer 2>/dev/null | head -n 1) && [[ -n "$window" ]]; }
poll find_window
poll grep -q "window resized" "$work/stdout"

# The viewer redraws every 33 ms; a few frames later the change is on screen.
settle() { sleep 0.25; }
shoot() {
    import -window "$window" -strip -define png:exclude-chunks=date,time "$out_dir/$1"
    echo "wrote docs/screenshots/$1"
}

xdotool mousemove --window "$window" 750 250
settle
shoot viewer.png
shoot filled.png
xdotool key d
settle
shoot lines.png
xdotool key d
settle
shoot points.png
xdotool key d
xdotool key space
settle
shoot inside-out.png
xdotool key space
xdotool mousedown 1 mousemove --window "$window" 810 290 mouseup 1
settle
shoot turned.png

# spheremodern's start view, beside the viewer's in docs/fixed-to-shaders.md.
kill "$viewer_pid"
wait "$viewer_pid" 2>/dev/null || true
(cd "$build_dir/examples/modern-gl" && exec ./spheremodern >"$work/modern-stdout") &
viewer_pid=$!
find_modern() { window=$(xdotool search --onlyvisible --name spheremodern 2>/dev/null | head -n 1) && [[ -n "$window" ]]; }
poll find_modern
poll grep -q "window resized" "$work/modern-stdout"
xdotool mousemove --window "$window" 750 250
settle
shoot modern.png
