#!/usr/bin/env bash
# Measures the viewer's cost while untouched, and its frame rate during a drag.
# It is measured beside an empty freeglut window with the same 33 ms timer.
# Everything runs on a private Xvfb (Mesa's software renderer). Each
# measurement starts its program afresh, lets it settle, then counts for
# SECONDS the frames that reach its window (X DAMAGE reports) and the CPU time
# that the program and the X server use (their threads' run times in /proc).
# The programs take turns, round after round, and the table gives the median
# of the rounds. The table is pasted into the block "bench-idle" of
# docs/benchmarks.md, headed by the command, the commit, the date and the
# machine's CPU count, unless another build was measured.
#
# Usage: scripts/bench-idle.sh [ROUNDS] [SECONDS]      (default 3 rounds of 20 s)
#   IDLE_BENCH_VIEWER=path   measure this sphereviewer (an older build, say)
#                            instead of the one built into build-bench/
#   IDLE_BENCH_MODERN=path   the same for spheremodern
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"
me=bench-idle

rounds=${1:-3}
seconds=${2:-20}
settle=3
(($# <= 2)) || usage_error "too many arguments"
[[ $rounds =~ ^[1-9][0-9]*$ && $seconds =~ ^[1-9][0-9]*$ ]] ||
    usage_error "ROUNDS and SECONDS are whole numbers, at least 1"

# The page's block is checked before the long run, so that it cannot fail at its end.
page=docs/benchmarks.md
paste=yes
if [[ -n ${IDLE_BENCH_VIEWER:-}${IDLE_BENCH_MODERN:-} ]]; then
    paste=no  # the page's figures are of the programs that this tree builds
else
    check_block "$page" bench-idle || die "$page cannot take the summary"
fi
stamp=$(measurement_stamp scripts/bench-idle.sh "$@")

scripts/deps.sh build test bench
configure_and_build --preset bench -- sphereviewer spheremodern bench_empty_window \
    bench_frame_counter >/dev/null

out=build-bench
viewer=$(realpath "${IDLE_BENCH_VIEWER:-$out/app/sphereviewer}")
modern=$(realpath "${IDLE_BENCH_MODERN:-$out/examples/modern-gl/spheremodern}")
empty=$(realpath "$out/bench/bench_empty_window")
counter=$(realpath "$out/bench/bench_frame_counter")

work=$(mktemp -d)
on_exit 'rm -rf "$work"'
start_private_display
server_pid=$private_display_pid
program_pid=
on_exit '[[ -z $program_pid ]] || kill "$program_pid" 2>/dev/null'

# Both viewers read their texture from their working directory: each runs in its own folder.
for program in "$viewer" "$modern"; do
    [[ -f $(dirname "$program")/earth2048.bmp ]] || echo "bench-idle: no earth2048.bmp beside $program" >&2
done

# CPU milliseconds used so far by every thread of a process: the scheduler's
# exact run times where the kernel shows them, else utime + stime (10 ms ticks).
cpu_ms() {
    if [[ -r /proc/$1/sched ]]; then
        awk '$1 == "se.sum_exec_runtime" { sum += $3 } END { printf "%.3f\n", sum }' \
            /proc/"$1"/task/*/sched
    else
        local fields
        read -r -a fields <<<"$(sed 's/^.*) //' "/proc/$1/stat")"
        echo $(((fields[11] + fields[12]) * 1000 / $(getconf CLK_TCK)))
    fi
}

# A left-button drag that never rests: 4 pixels every 10 ms, 1 s right, 1 s
# left, for longer than the measurement.
drag_commands() {
    local _
    echo mousedown 1
    for _ in $(seq $(((settle + seconds) / 2 + 2))); do
        for _ in $(seq 100); do echo mousemove_relative -- 4 0 sleep 0.01; done
        for _ in $(seq 100); do echo mousemove_relative -- -4 0 sleep 0.01; done
    done
}
read -r -a drag_script <<<"$(drag_commands | tr '\n' ' ')"

# measure NAME WINDOW_NAME DRAG PROGRAM... : one sample, appended to $work/NAME
measure() {
    local name=$1 window_name=$2 drag=$3
    shift 3
    (cd "$(dirname "$1")" && exec "$@" >/dev/null 2>&1) &
    local pid=$! window drag_pid=
    program_pid=$pid
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "$window_name" | head -1)
    [[ -n $window ]] || die "no window from $1"
    if [[ $drag == drag ]]; then
        xdotool mousemove --window "$window" 550 250
        xdotool "${drag_script[@]}" &
        drag_pid=$!
    fi
    sleep "$settle"
    local cpu0 server0 start frames
    cpu0=$(cpu_ms "$pid")
    server0=$(cpu_ms "$server_pid")
    start=$(date +%s%N)
    frames=$("$counter" "$window" "$seconds" | awk '{print $2}')
    local cpu1 server1 end
    cpu1=$(cpu_ms "$pid")
    server1=$(cpu_ms "$server_pid")
    end=$(date +%s%N)
    if [[ -n $drag_pid ]]; then
        kill "$drag_pid" 2>/dev/null || true
        wait "$drag_pid" 2>/dev/null || true
        xdotool mouseup 1
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    program_pid=
    awk -v frames="$frames" -v cpu0="$cpu0" -v cpu1="$cpu1" -v server0="$server0" \
        -v server1="$server1" -v ns=$((end - start)) 'BEGIN {
            wall_ms = ns / 1e6
            cpu = cpu1 - cpu0
            printf "%.1f %.2f %.2f %.2f\n", frames / wall_ms * 1000, cpu / wall_ms * 100,
                   (frames > 0 ? cpu / frames : 0), (server1 - server0) / wall_ms * 100
        }' >>"$work/$name"
    echo "  $name: $(tail -1 "$work/$name")" >&2
}

echo "machine: $(cpu_model), $(nproc) logical CPUs, $(uname -sr)"
echo "viewer: $viewer; spheremodern: $modern; $rounds rounds of $seconds s after $settle s to settle"
echo "(each sample: frames/s, CPU %, CPU ms per frame, X server CPU %)" >&2
for round in $(seq "$rounds"); do
    echo "round $round" >&2
    measure empty empty-window still "$empty"
    measure idle sphereviewer still "$viewer"
    measure empty-swap empty-window still "$empty" --clear-and-swap
    measure drag sphereviewer drag "$viewer"
    measure modern-idle spheremodern still "$modern"
    measure modern-drag spheremodern drag "$modern"
done

median() {  # median of column $2 of file $1
    cut -d' ' -f"$2" "$1" | sort -g | awk '{v[NR] = $1} END {
        print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)
    }'
}

row() {  # row NAME LABEL: the medians of measurement NAME
    printf "%-40s %9s %9s %13s %11s\n" "$2" "$(median "$work/$1" 1)" "$(median "$work/$1" 2)" \
        "$(median "$work/$1" 3)" "$(median "$work/$1" 4)"
}

# idle_ratio NAME PROGRAM: the median CPU of measurement NAME over the empty
# window's, beside its target.
idle_ratio() {
    awk -v idle="$(median "$work/$1" 2)" -v empty="$(median "$work/empty" 2)" -v program="$2" 'BEGIN {
        printf "untouched %s / empty window, CPU: %.2f (target at most 1.2)\n", program,
               (empty > 0 ? idle / empty : 0)
    }'
}

# The medians of the rounds, beside the targets.
summary() {
    echo "== summary: medians of $rounds rounds, $seconds s each"
    printf "%-40s %9s %9s %13s %11s\n" "program" "frames/s" "CPU %" "CPU ms/frame" "X server %"
    row empty "empty window, timer only"
    row empty-swap "empty window, clear + swap every tick"
    row idle "viewer, untouched"
    row drag "viewer, continuous left drag"
    row modern-idle "spheremodern, untouched"
    row modern-drag "spheremodern, continuous left drag"
    idle_ratio idle viewer
    idle_ratio modern-idle spheremodern
}

echo
summary | tee "$work/summary"
if [[ $paste == yes ]]; then
    paste_measured_text "$page" bench-idle "$stamp" <"$work/summary"
else
    echo "(not pasted into $page: IDLE_BENCH_VIEWER or IDLE_BENCH_MODERN named another build)"
fi
