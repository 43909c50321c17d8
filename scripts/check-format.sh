#!/usr/bin/env bash
# Fails when any tracked C++ file differs from what clang-format (with the
# repository's .clang-format) would make of it; prints the differences.
set -euo pipefail
cd "$(dirname "$0")/.."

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
