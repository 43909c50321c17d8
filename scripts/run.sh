#!/usr/bin/env bash
# Builds the viewer into build/ and starts it in build/app, beside earth2048.bmp.
# Arguments go to the viewer (freeglut takes its standard options from them).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build run
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target sphereviewer

# freeglut would only end with "failed to open display"; say what to do instead.
if [[ -z "${DISPLAY:-}" ]]; then
    echo "run.sh: no X display (DISPLAY is not set); on a machine without one, run the viewer on a virtual display: scripts/deps.sh test && xvfb-run -a -s \"-screen 0 1600x900x24\" scripts/run.sh" >&2
    exit 1
fi

cd build/app
exec ./sphereviewer "$@"
