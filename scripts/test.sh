#!/usr/bin/env bash
# Builds everything into build/ and runs every test under a virtual X server.
# Usage: scripts/test.sh [PRESET]   (default: "default"; "asan" for the sanitizer build)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
scripts/deps.sh build test

jobs=$(nproc)
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"

# Every test that needs X starts a private Xvfb of its own, so none shares a
# display with another or needs one from here.
ctest --preset "$preset" -j "$jobs"
