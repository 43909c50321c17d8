#!/usr/bin/env bash
# Builds the viewer into build/ and starts it in the folder that holds earth2048.bmp.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build run
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target sphereviewer

if [[ -z "${DISPLAY:-}" ]]; then
    echo "No X display (DISPLAY is not set): run the viewer under a virtual one with 'xvfb-run -a scripts/run.sh'." >&2
    exit 1
fi
cd build/app
exec ./sphereviewer "$@"
