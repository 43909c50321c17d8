#!/usr/bin/env bash
# Measures sphere construction at an earlier commit and at HEAD, in turns, as a Markdown table.
# Builds bench_sphere (preset bench) at BASE_REV and at HEAD, each in a
# temporary worktree (uncommitted changes are not measured), and runs
# bench/threejs/compare.mjs on the two builds in turns, so that both meet the
# same machine load. It does so on two kinds of memory, set through glibc's
# malloc for bench_sphere alone:
#   fresh   every block over 128 KiB is mapped afresh and handed back when
#           freed, so each list starts on new pages from the kernel;
#   reused  no block is mapped and none handed back, so every list lands on
#           memory the process has used before.
# Each compare.mjs run makes two rounds (ours first, then three.js first). The
# table gives, per mesh and memory, the median of the rounds' construction /
# floor and three.js / construction, with the lowest and highest round. Only
# that Markdown goes to standard output; the progress of the builds and runs
# goes to standard error.
#
# Usage: scripts/bench-sphere-change.sh [--paste] BASE_REV [ROUNDS] [RAW_DIR]
#   --paste  also write the table into docs/benchmarks.md's block
#            sphere-before-after, under the line that says who measured it
#   ROUNDS   rounds of each build on each memory: even, default 6
#   RAW_DIR  a folder to keep every compare.mjs output in
#   JOBS=N   build with N jobs (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"
me=bench-sphere-change

paste=
if [[ ${1:-} == --paste ]]; then
    paste=docs/benchmarks.md
    shift
    # Checked before the long run, so that the paste at its end cannot fail.
    check_block "$paste" sphere-before-after || die "$paste cannot take the table"
fi
(($# >= 1 && $# <= 3)) || usage_error "give BASE_REV, and at most ROUNDS and RAW_DIR"
[[ $1 != -* ]] || usage_error "unknown option '$1'"
rounds=${2:-6}
raw=${3:-}
if [[ ! $rounds =~ ^[1-9][0-9]*$ ]] || ((rounds % 2)); then
    usage_error "ROUNDS is an even number"
fi
base=$(git rev-parse --verify --quiet "$1^{commit}") || usage_error "no commit '$1'"
head=$(git rev-parse HEAD)
# Taken now, for the commit measured: the run is long, and the tree may move on.
[[ -z $paste ]] || stamp=$(measurement_stamp scripts/bench-sphere-change.sh --paste "$@")

scripts/deps.sh build bench >&2
install_npm_packages bench/threejs three >&2

work=$(mktemp -d)
on_exit 'rm -rf "$work"'
[[ -z $raw ]] || mkdir -p "$raw"

declare -A tunables=(
    [fresh]=glibc.malloc.mmap_threshold=131072
    [reused]=glibc.malloc.mmap_max=0:glibc.malloc.trim_threshold=17179869184
)

# build NAME COMMIT: bench_sphere of COMMIT, and one program per memory,
# $work/NAME-MEMORY, that runs it on that memory.
build() {
    local tree="$work/$1" memory
    git worktree add --detach --quiet "$tree" "$2"
    on_exit "git -C '$root' worktree remove --force '$tree'"
    echo "$me: building bench_sphere at $(git rev-parse --short "$2")" >&2
    (cd "$tree" && configure_and_build --quiet-configure --preset bench -- bench_sphere) >&2
    for memory in "${!tunables[@]}"; do
        printf '#!/bin/sh\nGLIBC_TUNABLES=%s exec %s "$@"\n' "${tunables[$memory]}" \
            "$tree/build-bench/bench/bench_sphere" >"$work/$1-$memory"
        chmod +x "$work/$1-$memory"
    done
}
build base "$base"
build head "$head"

# One line per mesh and round: memory, build, mesh, x_floor, three/ours.
rounds_file="$work/rounds"
for memory in fresh reused; do
    for ((run = 0; run < rounds / 2; ++run)); do
        order=(base head)
        ((run % 2 == 0)) || order=(head base)
        for name in "${order[@]}"; do
            echo "$me: $memory memory, $name, run $((run + 1)) of $((rounds / 2))" >&2
            out="$work/$memory-$name-$((run + 1)).txt"
            node --expose-gc bench/threejs/compare.mjs "$work/$name-$memory" --rounds=2 >"$out"
            [[ -z $raw ]] || cp "$out" "$raw/"
            awk -v memory="$memory" -v name="$name" \
                '/^  (smooth|faceted) [0-9]+x[0-9]+ / { print memory, name, $1 " " $2, $(NF - 1), $NF }' \
                "$out" >>"$rounds_file"
        done
    done
done

[[ -s $rounds_file ]] || die "compare.mjs printed no rounds"

# spread MEMORY NAME MESH COLUMN: "median (lowest-highest)" of that column's rounds.
spread() {
    awk -v memory="$1" -v name="$2" -v mesh="$3" -v column="$4" \
        '$1 == memory && $2 == name && $3 " " $4 == mesh { print $(column + 4) }' "$rounds_file" |
        sort -g | awk '{ v[NR] = $1 }
            END {
                if (NR == 0) { print "-"; exit }
                median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                printf "%.2f (%.2f–%.2f)\n", median, v[1], v[NR]
            }'
}

commit() {
    git log -1 --format='`%h`, %s' "$1"
}

# The table of the rounds, in Markdown.
table() {
    echo "Sphere construction before ($(commit "$base")) and after ($(commit "$head")),"
    echo "measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) logical CPUs ($(cpu_model)),"
    echo "load average $(cut -d' ' -f1 /proc/loadavg) at the end: $rounds rounds of each build on each memory,"
    echo "the two builds in turns. Fresh memory puts every list on new pages from the kernel,"
    echo "reused memory on pages the process has used before. Each ratio is taken within one"
    echo "round; the table gives the median of the rounds, the lowest and highest in brackets."
    echo
    echo "| mesh | memory | construction / floor, before | after | three.js / construction, before | after |"
    echo "|---|---|---|---|---|---|"
    for memory in fresh reused; do
        for mesh in "smooth 36x18" "smooth 512x256" "smooth 2048x1024" \
            "faceted 36x18" "faceted 512x256" "faceted 2048x1024"; do
            echo "| $mesh | $memory | $(spread "$memory" base "$mesh" 1) | $(spread "$memory" head "$mesh" 1)" \
                "| $(spread "$memory" base "$mesh" 2) | $(spread "$memory" head "$mesh" 2) |"
        done
    done
}

if [[ -z $paste ]]; then
    table
else
    { echo "$stamp"; echo; table; } | tee /dev/stderr | paste_block "$paste" sphere-before-after
    echo "$me: pasted the table into $paste" >&2
fi
