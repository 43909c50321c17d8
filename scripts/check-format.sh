#!/usr/bin/env bash
# Checks every tracked C++ file against clang-format and the repository's .clang-format.
# Fails when any file differs from what clang-format would make of it, and
# prints the differences.
#
# Usage: scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"
(($# == 0)) || usage_error "no arguments expected"

scripts/deps.sh check
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.cc')
if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-format: no C++ files tracked"
    exit 0
fi
if clang-format --dry-run --Werror "${files[@]}"; then
    echo "check-format: ${#files[@]} files formatted as .clang-format says"
else
    echo "check-format: run 'clang-format -i' on the files above" >&2
    exit 1
fi
