#!/usr/bin/env bash
# The task interface: scripts/dev help lists every task with its script's own
# summary; --help on every script and task prints its usage and exits 0
# without building, installing or starting anything; an unknown task or option
# exits 2 with the usage on standard error. Every program that a task would
# run on its way to work is a stand-in here that records its call and fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
for program in cmake ctest apt-get sudo dpkg-query Xvfb xvfb-run npm node clang-format \
    clang-tidy run-clang-tidy valgrind wine wine64 wineserver xdotool; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 97\n' "$program" "$work" \
        >"$work/bin/$program"
    chmod +x "$work/bin/$program"
done
export PATH="$work/bin:$PATH"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run COMMAND...: its status in $status, its output in $work/out and $work/err.
run() {
    rm -f "$work/calls"
    status=0
    (cd "$root" && "$@") >"$work/out" 2>"$work/err" </dev/null || status=$?
    if [[ -s $work/calls ]]; then
        fail "'$*' ran: $(tr '\n' ';' <"$work/calls")"
    fi
}

summary_of() {  # the first line of a script's header
    sed -n '2s/^# //p' "$root/scripts/$1"
}

# Each task and the script that does it.
tasks=(
    "run:run.sh"
    "test:test.sh"
    "fuzz:fuzz.sh"
    "memcheck:memcheck.sh"
    "check format:check-format.sh"
    "check tidy:check-tidy.sh"
    "check example:check-example.sh"
    "docs figures:docs-figures.sh"
    "docs screenshots:screenshot.sh"
    "bench:bench.sh"
    "bench-idle:bench-idle.sh"
    "windows:windows.sh"
    "web:web.sh"
    "deps:deps.sh"
)

run scripts/dev help
[[ $status -eq 0 ]] || fail "scripts/dev help exited $status"
for entry in "${tasks[@]}"; do
    name=${entry%%:*} script=${entry#*:}
    summary=$(summary_of "$script")
    [[ -n $summary ]] || fail "scripts/$script has no summary line under its first line"
    grep -qxF "  $(printf '%-18s' "$name") $summary" "$work/out" ||
        fail "scripts/dev help does not list '$name' with the summary of $script"
done

# --help on every task goes to its own script's usage.
for entry in "${tasks[@]}"; do
    name=${entry%%:*} script=${entry#*:}
    read -r -a words <<<"$name"
    run scripts/dev "${words[@]}" --help
    [[ $status -eq 0 ]] || fail "scripts/dev $name --help exited $status"
    [[ $(head -n 1 "$work/out") == "$(summary_of "$script")" ]] ||
        fail "scripts/dev $name --help does not print the header of $script"
    grep -q "Usage: scripts/$script" "$work/out" ||
        fail "scripts/dev $name --help has no usage line for scripts/$script"
done

# --help on every script, the helpers that no task names included.
for path in "$root"/scripts/*; do
    script=$(basename "$path")
    [[ $script != lib.sh ]] || continue
    for option in --help -h; do
        run "scripts/$script" "$option"
        [[ $status -eq 0 ]] || fail "scripts/$script $option exited $status"
        grep -q "Usage: scripts/$script" "$work/out" ||
            fail "scripts/$script $option prints no usage line"
        [[ ! -s $work/err ]] || fail "scripts/$script $option wrote to standard error"
    done
done

# Unknown tasks and options: status 2, the usage on standard error, nothing on
# standard output. run.sh and bench.sh hand on what they do not know, to the
# viewer and the benchmarks.
for command in "scripts/dev frobnicate" "scripts/dev --frobnicate" "scripts/dev" \
    "scripts/dev check" "scripts/dev check frobnicate" "scripts/dev docs --frobnicate" \
    "scripts/test.sh --frobnicate" "scripts/test.sh default --frobnicate" \
    "scripts/test.sh windows unit" "scripts/fuzz.sh --frobnicate" "scripts/fuzz.sh 10 elsewhere" \
    "scripts/memcheck.sh --frobnicate" "scripts/check-format.sh --frobnicate" \
    "scripts/check-tidy.sh --frobnicate" "scripts/check-example.sh --frobnicate" \
    "scripts/docs-figures.sh --frobnicate" "scripts/screenshot.sh --frobnicate" \
    "scripts/bench-idle.sh --frobnicate" "scripts/windows.sh --frobnicate" \
    "scripts/deps.sh --frobnicate" "scripts/skipped-tests.sh" "scripts/dev test --frobnicate" \
    "scripts/dev web frobnicate" "scripts/web.sh build extra"; do
    read -r -a words <<<"$command"
    run "${words[@]}"
    [[ $status -eq 2 ]] || fail "'$command' exited $status, not 2"
    grep -q "Usage:" "$work/err" || fail "'$command' printed no usage on standard error"
    [[ ! -s $work/out ]] || fail "'$command' wrote to standard output: $(head -n 3 "$work/out")"
done

if ((failures)); then
    echo "dev-interface: $failures failures"
    exit 1
fi
echo "dev-interface: every task listed, every --help answered, every unknown refused"
