#!/usr/bin/env bash
# Runs every benchmark with its peers, from a Release build into build-bench/.
# The benchmarks are built with preset "bench"; the texture and spheremodern ones run on a
# private Xvfb display. Google Benchmark's full output goes to
# build-bench/bench-<name>.log; the summaries are printed here, and each one
# that ran is pasted into its block "bench-<name>" of docs/benchmarks.md,
# headed by the command, the commit, the date and the machine's CPU count.
#
# Usage: scripts/bench.sh [BENCHMARK_ARGUMENT...]
#   the arguments go to every benchmark (e.g. --benchmark_repetitions=5)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"

# Every block is checked before the long run, so that none fails at its end.
page=docs/benchmarks.md
for name in bmp bmp-warm-heap sphere texture-empty-cache texture-filled-cache modern-frame \
    modern-memory; do
    check_block "$page" "bench-$name" || die "$page cannot take the summaries"
done
stamp=$(measurement_stamp scripts/bench.sh "$@")

scripts/deps.sh build test bench
configure_and_build --preset bench -- bench_bmp bench_sphere bench_texture bench_modern_frame \
    bench_modern_memory >/dev/null
# three.js, the peer of sphere construction, at the version bench/threejs pins.
install_npm_packages bench/threejs three

out=build-bench
echo "machine: $(cpu_model), $(nproc) logical CPUs, $(uname -sr)"

status=0
run() {
    local name=$1 ran=yes summary
    shift
    if ! "$@" >"$out/bench-$name.log" 2>&1; then
        echo "bench_$name failed; see $out/bench-$name.log" >&2
        status=1 ran=no
    fi
    # Each program ends with its own side-by-side table.
    summary=$(sed -n '/^== summary/,$p' "$out/bench-$name.log")
    [[ -z $summary ]] || echo "$summary"
    # A failed run keeps the page's last figures, which say when they were measured.
    if [[ $ran == yes && -n $summary ]]; then
        paste_measured_text "$page" "bench-$name" "$stamp" <<<"$summary" || status=1
    fi
}

run bmp "$out/bench/bench_bmp" "$@"
run bmp-warm-heap "$out/bench/bench_bmp" --warm_heap "$@"
# Rounds of bench_sphere alternating with three.js's SphereGeometry.
run sphere node --expose-gc bench/threejs/compare.mjs "$out/bench/bench_sphere" "$@"
# The first frame compiles Mesa's shaders unless its shader cache holds them:
# one run with an empty cache, then one with the cache that the first filled.
shader_cache=$(mktemp -d)
for cache in empty filled; do
    echo "(start-up, the shader cache $cache at first)"
    run texture-$cache-cache on_private_display \
        env MESA_SHADER_CACHE_DIR="$shader_cache" "$out/bench/bench_texture" "$@"
done
rm -rf "$shader_cache"
# spheremodern: its frame beside a one-buffer floor, and its memory at 2048x1024.
run modern-frame on_private_display "$out/bench/bench_modern_frame" "$@"
run modern-memory on_private_display "$out/bench/bench_modern_memory"
exit "$status"
