#!/usr/bin/env bash
# Builds the viewer into build/ and starts it in build/app, beside earth2048.bmp.
# Arguments go to the viewer: an image path, or freeglut's own options such as
# -display (the viewer sets its window's size and position after freeglut has
# read them, so -geometry changes nothing); after "--" even --help does.
#
# Usage: scripts/run.sh [VIEWER_ARGUMENT...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"
[[ ${1:-} != -- ]] || shift

scripts/deps.sh build run
configure_and_build --preset default -- sphereviewer

# freeglut would only end with "failed to open display"; say what to do instead.
if [[ -z "${DISPLAY:-}" ]]; then
    die "no X display (DISPLAY is not set); on a machine without one, run the viewer on a virtual display: scripts/deps.sh test && xvfb-run -a -s \"-screen 0 1600x900x24\" scripts/run.sh"
fi

cd build/app
exec ./sphereviewer "$@"
