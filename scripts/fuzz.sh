#!/usr/bin/env bash
# Fuzzes the bitmap reader, or texture creation, with libFuzzer for a bounded time.
# Builds the fuzz target first (preset "fuzz": clang, libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and writes the seed corpus.
# Exits non-zero when the fuzzer finds a crash, leaving the input as
# build-fuzz/crash-* (or leak-*, timeout-*, oom-*; texture-crash-* and so on
# for the texture target).
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET] [JOBS]   (default 60 s of "bmp", 1 job)
#   bmp      the bitmap reader
#   texture  the reader and createTexture in a real GL context (Mesa on a
#            private Xvfb), with the texture's own corpus, build-fuzz/texture-corpus
#
# Long run, on every core: scripts/fuzz.sh 3600 bmp "$(nproc)". Each job fuzzes
# for SECONDS and logs to build-fuzz/fuzz-N.log; the corpus grown in
# build-fuzz/corpus is kept between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"

seconds=${1:-60}
target=${2:-bmp}
fuzz_jobs=${3:-1}
(($# <= 3)) || usage_error "too many arguments"
if [[ ! $seconds =~ ^[0-9]+$ || ! $fuzz_jobs =~ ^[1-9][0-9]*$ ]]; then
    usage_error "SECONDS and JOBS are whole numbers, JOBS at least 1"
fi
case "$target" in
    bmp) prefix="" groups=(build fuzz) ;;
    texture) prefix="texture-" groups=(build fuzz test) ;;  # test: Xvfb and Mesa
    *) usage_error "unknown target '$target' (bmp or texture)" ;;
esac
scripts/deps.sh "${groups[@]}"

configure_and_build --preset fuzz -- "${target}_fuzzer" make_bmp_seeds

build=build-fuzz
corpus="${prefix}corpus"
mkdir -p "$build/seeds" "$build/$corpus"
"$build/tests/fuzz/make_bmp_seeds" "$build/seeds"

# A crash is reported with function names only when the sanitizers find
# llvm-symbolizer: take the one beside the clang that built the fuzzer.
if [[ -z ${ASAN_SYMBOLIZER_PATH:-} ]]; then
    symbolizer=$(dirname "$(readlink -f "$(command -v clang++)")")/llvm-symbolizer
    [[ -x $symbolizer ]] || symbolizer=$(command -v llvm-symbolizer || true)
    if [[ -n $symbolizer ]]; then
        export ASAN_SYMBOLIZER_PATH=$symbolizer
    else
        echo "fuzz.sh: no llvm-symbolizer (scripts/deps.sh fuzz installs it); crash reports will lack function names" >&2
    fi
fi

parallel=()
if ((fuzz_jobs > 1)); then
    parallel=(-jobs="$fuzz_jobs" -workers="$fuzz_jobs")
fi
# New finds go to the corpus; the seeds stay as generated. libFuzzer writes the
# jobs' logs into its working directory, so it runs in the build folder.
cd "$build"
"./tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="./$prefix" "${parallel[@]}" \
    "$corpus" seeds
