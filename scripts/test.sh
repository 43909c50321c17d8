#!/usr/bin/env bash
# Builds a preset (default: everything into build/) and runs its tests, or those with one label.
# Those that need X start private Xvfb servers of their own; those that read
# the mesh files back (label readers) need three.js, which it installs from
# the npm registry into tests/meshfiles/readers/ at the version pinned there.
# The run ends by naming every test that did not run, and why.
#
# Usage: scripts/test.sh [PRESET] [LABEL]
#   PRESET  "default" (the default), "asan" for the sanitizer build into
#           build-asan/, "windows" for the Windows leg (scripts/windows.sh)
#   LABEL   run only the tests with this CTest label (ctest -L); a label that
#           selects no test is an error
#   JOBS=n  build and test with n jobs (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"

preset=${1:-default}
label=${2:-}
(($# <= 2)) || usage_error "too many arguments"
[[ $preset != -* ]] || usage_error "unknown option '$preset'"
[[ $label != -* ]] || usage_error "unknown option '$label'"
if [[ $preset == windows ]]; then
    # The Windows build runs under Wine, with steps of its own.
    [[ -z $label ]] || usage_error "the Windows leg runs all its tests; it takes no label"
    exec scripts/windows.sh
fi
scripts/deps.sh build test
[[ -n $label && $label != readers ]] || install_reader_packages

configure_and_build --preset "$preset"

# ctest's JUnit report keeps what each test printed, so that the run can end
# by naming every test that did not run, and why.
select=()
[[ -z $label ]] || select=(-L "$label" --no-tests=error)
report=$(mktemp "${TMPDIR:-/tmp}/ctest-junit.XXXXXX")
on_exit 'rm -f "$report"'
status=0
ctest --preset "$preset" -j "$jobs" "${select[@]}" --output-junit "$report" || status=$?
echo
scripts/skipped-tests.sh "$report" || true
exit "$status"
