#!/usr/bin/env bash
# The screenshot command: with no display of its own, scripts/run.sh
# --screenshot saves each program's first frame where it is asked (relative
# to the caller's folder, spaces and all, as is an image argument), a 1500x500 PNG with the pixels of
# the program's start view in docs/screenshots/ and the mode that the umask
# gives a new file, and exits 0 with the program's reports, however many run
# at once; a name it cannot honour is refused before anything is built; a
# picture it cannot write leaves the old one whole; docs/ is never written.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/run screenshot.XXXXXX")
trap 'umount "$work/full" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/my pictures" "$work/dir.png"
# Images of the caller's own, named relative to the caller's folder.
cp "$root/data/earth2048.bmp" "$work/my pictures/earth copy.bmp"
cp "$root/data/earth2048.bmp" "$work/-earth.bmp"
# Not the common 022, so that a mode written out in the script shows.
umask 027

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
docs_state() { git -C "$root" status --porcelain --untracked-files=all -- docs; }
docs_before=$(docs_state)

# run_in FOLDER WORDS [NAME]: runs the command whose words WORDS gives, split
# at ";" (the first one relative to the top of the tree), from FOLDER, with
# no display; its status in $status and $work/NAME.status, the command in
# $command, its output in $work/NAME.out and $work/NAME.err (NAME: "run").
run_in() {
    local folder=$1 words name=${3:-run}
    IFS=';' read -r -a words <<<"$2"
    command="${words[*]}"
    status=0
    (cd "$folder" && env -u DISPLAY timeout 300 "$root/${words[0]}" "${words[@]:1}") \
        >"$work/$name.out" 2>"$work/$name.err" </dev/null || status=$?
    echo "$status" >"$work/$name.status"
}

# Each case: the picture it must write, relative to $work, the start view it
# must match, and the command's words (run from $work), split at ";". They
# all start at once, so each waits for the others' builds; the build folder
# is configured by one of them at most.
cases=(
    "my pictures/viewer.png|viewer.png|scripts/run.sh;--screenshot;my pictures/viewer.png"
    "modern.PNG|modern.png|scripts/dev;run;--modern;--screenshot=modern.PNG"
    "own.png|viewer.png|scripts/run.sh;--screenshot;own.png;my pictures/earth copy.bmp"
    "dashed.png|viewer.png|scripts/run.sh;--screenshot;dashed.png;--;--;-earth.bmp"
)
for i in "${!cases[@]}"; do
    IFS='|' read -r picture view words <<<"${cases[i]}"
    run_in "$work" "$words" "case$i" &
done
wait
configured=0
new_mode=$(printf '%o' $((0666 & ~$(umask))))
for i in "${!cases[@]}"; do
    IFS='|' read -r picture view words <<<"${cases[i]}"
    command=${words//;/ } status=$(<"$work/case$i.status")
    if grep -q '^-- Configuring done' "$work/case$i.out"; then
        configured=$((configured + 1))
    fi
    if ((status != 0)); then
        fail "'$command' exited $status: $(tail -n 5 "$work/case$i.err")"
        continue
    fi
    [[ -f $work/$picture ]] || {
        fail "'$command' wrote no $picture"
        continue
    }
    format=$(identify -format '%m %wx%h' "$work/$picture" 2>&1) || true
    [[ $format == "PNG 1500x500" ]] || fail "'$command' wrote '$format', not a 1500x500 PNG"
    differing=$(compare -metric AE "$work/$picture" "$root/docs/screenshots/$view" null: 2>&1) ||
        true
    [[ $differing == 0 ]] ||
        fail "'$command': $differing pixels differ from docs/screenshots/$view"
    mode=$(stat -c %a "$work/$picture")
    [[ $mode == "$new_mode" ]] || fail "'$command' gave $picture mode $mode, not $new_mode"
    grep -q '^window resized: 1500 x 500$' "$work/case$i.out" ||
        fail "'$command' did not pass on the program's reports"
    rm -f "$work/$picture"
done
((configured <= 1)) || fail "$configured runs at once each configured the build folder"
leftovers=$(find "$work" -name '.*.png.*')
[[ -z $leftovers ]] || fail "half-written pictures left behind: $leftovers"

# A disk that fills up under the picture: a tmpfs too small for a new one
# (only root may mount it), over an old picture that must come out whole,
# with a failure status.
if ((EUID != 0)); then
    echo "run-screenshot: not root, so no tmpfs of a chosen size: the full-disk case is left out"
elif ! { mkdir "$work/full" && mount -t tmpfs -o size=64k tmpfs "$work/full"; }; then
    echo "run-screenshot: root, but no tmpfs could be mounted: the full-disk case is left out"
else
    convert -size 8x8 xc:red "$work/full/old.png"
    cp -p "$work/full/old.png" "$work/old.png"
    run_in "$work" "scripts/run.sh;--screenshot;full/old.png"
    ((status != 0)) || fail "'$command' exited 0 on a full disk"
    cmp -s "$work/full/old.png" "$work/old.png" ||
        fail "'$command' on a full disk changed the old picture: $(ls -l "$work/full/old.png")"
    [[ $(ls -A "$work/full") == old.png ]] ||
        fail "'$command' on a full disk left behind: $(ls -A "$work/full")"
    umount "$work/full"
fi

# Names refused before anything is built: the status, a word of the reason
# and the command, run from the top of the tree.
refusals=(
    "2|PNG|scripts/run.sh;--screenshot;$work/out.jpg"
    "2|needs a file name|scripts/run.sh;--screenshot"
    "2|needs a file name|scripts/run.sh;--screenshot="
    "2|-display|scripts/run.sh;--screenshot;$work/out.png;-display;:0"
    "1|no folder|scripts/run.sh;--screenshot;$work/missing/out.png"
    "1|not a file|scripts/run.sh;--screenshot;$work/dir.png"
    "1|docs|scripts/run.sh;--screenshot;$root/docs/screenshots/viewer.png"
    "1|docs|scripts/dev;run;--modern;--screenshot;docs/../docs/new.png"
)
for entry in "${refusals[@]}"; do
    IFS='|' read -r expected reason words <<<"$entry"
    run_in "$root" "$words"
    [[ $status == "$expected" ]] || fail "'$command' exited $status, not $expected"
    grep -q -- "$reason" "$work/run.err" ||
        fail "'$command' did not say '$reason': $(cat "$work/run.err")"
    ! grep -q 'Built target' "$work/run.out" || fail "'$command' built before refusing"
done
[[ -z $(ls -A "$work/dir.png") ]] || fail "a picture went into the folder dir.png"

[[ $(docs_state) == "$docs_before" ]] || fail "docs/ changed: $(docs_state)"
if ((failures)); then
    echo "run-screenshot: $failures failures"
    exit 1
fi
echo "run-screenshot: both programs' first frames saved as 1500x500 PNGs, runs at once included; bad names refused; docs/ untouched"
