#!/usr/bin/env bash
# Runs clang-tidy over every tracked C++ source file; exits non-zero on any finding.
# The repository's .clang-tidy makes every finding an error; it also holds
# every function to 80 lines, except in tests/ and bench/, whose own
# .clang-tidy turns that limit off.
#
# Usage: scripts/check-tidy.sh [BUILD_DIR]      (from the top; default build-tidy)
#
# The folder is only configured, not built: clang-tidy needs just the compile
# commands. It is configured for clang++ with the benchmarks and the fuzz
# targets on, so that every source has a compile command; give it a folder of
# its own rather than one built with another compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"
me=check-tidy

build=${1:-build-tidy}
(($# <= 1)) || usage_error "too many arguments"
[[ $build != -* ]] || usage_error "unknown option '$build'"
scripts/deps.sh build bench fuzz check

# The compiler is chosen only for a new folder: naming it again for an
# existing one can make CMake drop the cache, and the options with it.
choose_compiler=(-DCMAKE_CXX_COMPILER=clang++)
if [[ -f "$build/CMakeCache.txt" ]]; then
    compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
    if [[ "$(basename "$compiler")" != clang++* ]]; then
        echo "check-tidy: $build is configured for '$compiler', not clang++;" \
            "pass a fresh folder, e.g. scripts/check-tidy.sh build-tidy-clang" >&2
        exit 2
    fi
    choose_compiler=()
fi
cmake -S . -B "$build" "${choose_compiler[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DUVSPHERE_TESTS=ON -DUVSPHERE_BENCH=ON \
    -DUVSPHERE_FUZZ=ON >/dev/null
database="$build/compile_commands.json"

mapfile -t files < <(git ls-files -- '*.cpp' '*.cc')
if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-tidy: no C++ files tracked"
    exit 0
fi

# A file that no target compiles would be checked with guessed flags, or not
# at all; say so instead.
missing=()
for file in "${files[@]}"; do
    grep -Fq "\"file\": \"$root/$file\"" "$database" || missing+=("$file")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "check-tidy: no compile command in $database for:" "${missing[@]}" >&2
    exit 1
fi

# Headers are checked through the sources that include them (HeaderFilterRegex).
status=0
if command -v run-clang-tidy >/dev/null; then
    patterns=()
    for file in "${files[@]}"; do
        patterns+=("^${root//./\\.}/${file//./\\.}\$")
    done
    run-clang-tidy -p "$build" -j "$jobs" -quiet "${patterns[@]}" || status=1
else
    for file in "${files[@]}"; do
        clang-tidy -p "$build" --quiet "$file" || status=1
    done
fi

if [[ $status -eq 0 ]]; then
    echo "check-tidy: ${#files[@]} files pass .clang-tidy"
else
    echo "check-tidy: clang-tidy reported the findings above" >&2
fi
exit $status
