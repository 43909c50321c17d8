#!/usr/bin/env bash
# Builds everything into build/ and runs every test (those that need X start
# private Xvfb servers of their own).
# Usage: scripts/test.sh [PRESET]   (default: "default"; "asan" for the sanitizer build;
#                                   "windows" for the Windows leg, scripts/windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-default}
# The Windows build runs under Wine, with steps of its own.
[[ "$preset" == windows ]] && exec scripts/windows.sh
scripts/deps.sh build test

jobs=$(nproc)
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"

# Every test that needs X starts a private Xvfb of its own, so none shares a
# display with another or needs one from here. ctest's JUnit report keeps what
# each test printed, so that the run can end by naming every test that did not
# run, and why.
report=$(mktemp "${TMPDIR:-/tmp}/ctest-junit.XXXXXX")
trap 'rm -f "$report"' EXIT
status=0
ctest --preset "$preset" -j "$jobs" --output-junit "$report" || status=$?
echo
scripts/skipped-tests.sh "$report" || true
exit "$status"
