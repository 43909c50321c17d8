#!/usr/bin/env bash
# Builds the bitmap reader's fuzz target (preset "fuzz": clang, libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer), writes the seed corpus and
# fuzzes for a bounded time. Exits non-zero when the fuzzer finds a crash,
# leaving the input as build-fuzz/crash-* (or leak-*, timeout-*, oom-*).
#
# Usage: scripts/fuzz.sh [SECONDS]      (default 60)
#
# Long run, on every core, keeping the grown corpus between runs:
#   cmake --preset fuzz && cmake --build --preset fuzz --target bmp_fuzzer make_bmp_seeds
#   mkdir -p build-fuzz/seeds build-fuzz/corpus && build-fuzz/tests/fuzz/make_bmp_seeds build-fuzz/seeds
#   build-fuzz/tests/fuzz/bmp_fuzzer -jobs=$(nproc) -workers=$(nproc) -max_len=4096 \
#       -max_total_time=3600 -artifact_prefix=build-fuzz/ build-fuzz/corpus build-fuzz/seeds
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
scripts/deps.sh build fuzz

cmake --preset fuzz
cmake --build --preset fuzz --target bmp_fuzzer make_bmp_seeds -j "$(nproc)"

build=build-fuzz
mkdir -p "$build/seeds" "$build/corpus"
"$build/tests/fuzz/make_bmp_seeds" "$build/seeds"

# New finds go to corpus/; the seeds stay as generated.
"$build/tests/fuzz/bmp_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" \
    "$build/corpus" "$build/seeds"
