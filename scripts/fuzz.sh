#!/usr/bin/env bash
# Builds a fuzz target (preset "fuzz": clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), writes the seed corpus and fuzzes for a bounded
# time. Exits non-zero when the fuzzer finds a crash, leaving the input as
# build-fuzz/crash-* (or leak-*, timeout-*, oom-*; texture-crash-* and so on
# for the texture target).
#
# Usage: scripts/fuzz.sh [SECONDS [TARGET]]      (default 60 s of "bmp")
#   bmp      the bitmap reader
#   texture  the reader and createTexture in a real GL context (Mesa on a
#            private Xvfb), with the texture's own corpus, build-fuzz/texture-corpus
#
# Long run, on every core, keeping the grown corpus between runs:
#   cmake --preset fuzz && cmake --build --preset fuzz --target bmp_fuzzer make_bmp_seeds
#   mkdir -p build-fuzz/seeds build-fuzz/corpus && build-fuzz/tests/fuzz/make_bmp_seeds build-fuzz/seeds
#   build-fuzz/tests/fuzz/bmp_fuzzer -jobs=$(nproc) -workers=$(nproc) -max_len=4096 \
#       -max_total_time=3600 -artifact_prefix=build-fuzz/ build-fuzz/corpus build-fuzz/seeds
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
target=${2:-bmp}
case "$target" in
    bmp) prefix="" groups=(build fuzz) ;;
    texture) prefix="texture-" groups=(build fuzz test) ;;  # test: Xvfb and Mesa
    *) echo "fuzz.sh: unknown target '$target' (bmp or texture)" >&2; exit 2 ;;
esac
scripts/deps.sh "${groups[@]}"

cmake --preset fuzz
cmake --build --preset fuzz --target "${target}_fuzzer" make_bmp_seeds -j "$(nproc)"

build=build-fuzz
corpus="$build/${prefix}corpus"
mkdir -p "$build/seeds" "$corpus"
"$build/tests/fuzz/make_bmp_seeds" "$build/seeds"

# New finds go to the corpus; the seeds stay as generated.
"$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/$prefix" \
    "$corpus" "$build/seeds"
