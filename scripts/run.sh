#!/usr/bin/env bash
# Builds the viewer (or spheremodern) into build/ and starts it, or saves its first frame as a PNG.
# The viewer starts in build/app and spheremodern in build/examples/modern-gl,
# each beside its copy of earth2048.bmp. Arguments go to the program: an image
# path (relative to where you are), or freeglut's own options such as -display
# (the programs set their window's size and position after freeglut has read
# them, so -geometry changes nothing); after "--" even --help does, and after
# the program's own "--" an image whose name begins with "-":
# scripts/run.sh -- -- -my.bmp
#
# Usage: scripts/run.sh [--modern] [--screenshot FILE.png] [--] [PROGRAM_ARGUMENT...]
#   --modern               spheremodern (GL 3.3 core, shaders) instead of the viewer
#   --screenshot FILE.png  needs no display: runs the program on a private
#                          virtual display (so it takes no -display), saves its
#                          first frame (1500x500) as FILE.png, relative to
#                          where you are, and exits. A file already there is
#                          replaced only by a whole picture. Never into docs/:
#                          "scripts/dev docs screenshots" redraws the pictures there.
set -euo pipefail
here=$(pwd)
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"

program=sphereviewer folder=build/app shot=
shooting=
while (($#)); do
    case $1 in
        --modern)
            program=spheremodern folder=build/examples/modern-gl
            shift
            ;;
        --screenshot)
            (($# >= 2)) || usage_error "--screenshot needs a file name"
            shot=$2 shooting=yes
            shift 2
            ;;
        --screenshot=*)
            shot=${1#*=} shooting=yes
            shift
            ;;
        --)
            shift
            break
            ;;
        *) break ;;
    esac
done

# The program starts in its build folder: an argument naming a file from
# where the caller is would be looked for there, so it is made absolute.
# Words that begin with "-" are freeglut's options, until the program's own
# "--": what follows it is a name, whatever it begins with.
arguments=() names_only=
for argument in "$@"; do
    if [[ -z $names_only && $argument == -- ]]; then
        names_only=yes
    elif [[ $argument != /* && (-n $names_only || $argument != -*) && -e $here/$argument ]]; then
        argument=$here/$argument
    elif [[ -n $shooting && -z $names_only && $argument == -display ]]; then
        # The picture is taken from a display of its own, with nothing over
        # the window and no pointer of the caller's to move.
        usage_error "--screenshot draws on a private display of its own: leave out -display"
    fi
    arguments+=("$argument")
done
set -- "${arguments[@]}"

if [[ -n $shooting ]]; then
    [[ -n $shot ]] || usage_error "--screenshot needs a file name"
    shopt -s nocasematch
    [[ $shot == *.png ]] || usage_error "the screenshot is a PNG file: name it FILE.png, not '$shot'"
    shopt -u nocasematch
    [[ $shot == /* ]] || shot=$here/$shot
    [[ -d $(dirname "$shot") ]] || die "no folder $(dirname "$shot") to save the screenshot in"
    shot=$(realpath -m "$shot")
    [[ ! -e $shot || -f $shot ]] || die "$shot is there already and is not a file: name a new one"
    [[ $shot != "$root/docs/"* ]] ||
        die "not into docs/: its pictures come from 'scripts/dev docs screenshots'"
    scripts/deps.sh build run test
else
    scripts/deps.sh build run
fi
configure_and_build --preset default -- "$program"

if [[ -z $shooting ]]; then
    # freeglut would only end with "failed to open display"; say what to do instead.
    if [[ -z "${DISPLAY:-}" ]]; then
        die "no X display (DISPLAY is not set); on a machine without one, save a picture with: scripts/run.sh --screenshot out.png, or run on a virtual display: scripts/deps.sh test && xvfb-run -a -s \"-screen 0 1600x900x24\" scripts/run.sh"
    fi
    cd "$folder"
    exec "./$program" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/run-screenshot.XXXXXX")
on_exit 'rm -rf "$work"'
start_private_display
program_pid=
on_exit '[[ -z $program_pid ]] || { kill "$program_pid"; wait "$program_pid"; } 2>/dev/null'
(cd "$folder" && exec "./$program" "$@" >"$work/stdout") &
program_pid=$!

# wait_for SECONDS WHAT COMMAND...: polls COMMAND every 0.05 s until it
# succeeds; dies naming WHAT when the time is up or the program has ended.
wait_for() {
    local tries=$(($1 * 20)) what=$2
    shift 2
    until "$@"; do
        kill -0 "$program_pid" 2>/dev/null || {
            cat "$work/stdout"
            die "$program ended before $what"
        }
        ((--tries > 0)) || die "gave up waiting for $what"
        sleep 0.05
    done
}
find_window() {
    window=$(xdotool search --onlyvisible --name "$program" 2>/dev/null | head -n 1) &&
        [[ -n $window ]]
}
# The program draws its first frame after its first window-size report. The
# picture is taken once two captures in a row agree and hold more than one
# colour, so that neither an undrawn window nor a frame on its way is saved.
first_frame() {
    import -window "$window" -strip -define png:exclude-chunks=date,time "png:$work/now.png" ||
        return 1
    if [[ -f $work/last.png && $(identify -format %k "$work/now.png") -gt 1 ]] &&
        cmp -s "$work/now.png" "$work/last.png"; then
        return 0
    fi
    mv "$work/now.png" "$work/last.png"
    return 1
}
wait_for 30 "its window" find_window
wait_for 30 "its window-size report" grep -q "window resized" "$work/stdout"
wait_for 30 "its first frame" first_frame

# The picture is written beside its name and renamed over it only once it is
# whole: a disk that fills up on the way leaves an older picture as it was.
# mktemp makes the file for its owner alone; the picture gets the mode that
# the caller's umask gives a new file.
partial=$(mktemp "$(dirname "$shot")/.$(basename "$shot").XXXXXX") ||
    die "cannot write in $(dirname "$shot")"
on_exit 'rm -f "$partial"'
chmod "$(printf '%o' $((0666 & ~$(umask))))" "$partial"
if ! cp "$work/now.png" "$partial" || ! mv -f -T "$partial" "$shot"; then
    die "could not write $shot (is the disk full?); a file there before is as it was"
fi

# Escape ends the program; the pointer gives its window the keyboard.
xdotool mousemove --window "$window" 10 10 key Escape
status=0
for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$program_pid" 2>/dev/null && die "$program did not end on Escape within 5 s"
wait "$program_pid" || status=$?
program_pid=
cat "$work/stdout"
((status == 0)) || die "$program exited with status $status after the screenshot"
echo "$me: saved $program's first frame, $(identify -format '%wx%h' "$shot"), as $shot"
