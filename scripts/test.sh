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

# The GL tests need an X display; each real-window test starts its own server,
# so one shared display here is only for the tests that open a plain context.
# ctest's JUnit report keeps what each test printed, so that the run can end
# by naming every test that did not run, and why.
report=$(mktemp "${TMPDIR:-/tmp}/ctest-junit.XXXXXX")
trap 'rm -f "$report"' EXIT
status=0
xvfb-run -a -s "-screen 0 1600x900x24" ctest --preset "$preset" -j "$jobs" \
    --output-junit "$report" || status=$?
echo
scripts/skipped-tests.sh "$report" || true
exit "$status"
