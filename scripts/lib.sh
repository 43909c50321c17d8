# Sourced by the task scripts (not run): dying with a message, their --help
# and usage from their own header comment, configuring and building with CMake,
# work to undo at exit, and private X displays.
#
# A task script's header is the comment block under its first line: the first
# line of it says in one line what the task does (scripts/dev help lists it),
# and it holds a "Usage:" line. --help prints the whole header.

# The name that begins the script's messages; a script may set its own.
me=$(basename "$0")
# Build and test with one job per core unless JOBS says otherwise.
jobs=${JOBS:-$(nproc)}

die() {
    echo "$me: $*" >&2
    exit 1
}

# The header comment of a script, without its comment marks.
script_header() {
    awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$1"
}

# The header's first line: what the task does.
script_summary() {
    script_header "$1" | head -n 1
}

# From the "Usage:" line to the end of the header.
script_usage() {
    script_header "$1" | sed -n '/Usage:/,$p'
}

# answer_help "$@": the script's header on standard output when its first
# argument asks for help.
answer_help() {
    case "${1:-}" in
        -h | --help)
            script_header "$0"
            exit 0
            ;;
    esac
}

# usage_error MESSAGE: the message and the script's usage on standard error.
usage_error() {
    echo "$me: $*" >&2
    script_usage "$0" >&2
    exit 2
}

# on_exit COMMAND: runs COMMAND (eval'd) when the script ends, however it
# ends; the last one registered runs first, and one that fails does not stop
# the others.
exit_actions=()
on_exit() {
    exit_actions+=("$1")
}
run_exit_actions() {
    local i
    for ((i = ${#exit_actions[@]} - 1; i >= 0; --i)); do
        eval "${exit_actions[i]}" || true
    done
}
trap run_exit_actions EXIT
# Ending on a signal goes through the exit actions too.
trap 'exit 130' INT
trap 'exit 143' TERM

# configure_and_build [--quiet-configure | --configure-lines REGEX]
#                     (--preset NAME | SOURCE BINARY) [CMAKE_OPTION...] [-- TARGET...]
# Configures a preset's folder (or BINARY from SOURCE, with the options) and
# builds the targets given, else everything, with $jobs jobs. The configure
# step's output is shown whole, not at all, or only its lines that match REGEX.
# One script at a time configures and builds a folder: two that write the
# same generated files at once break each other's build. A folder already
# configured by the same command is not configured again (the build itself
# reruns CMake when a CMakeLists.txt changes, but not when the presets do).
configure_and_build() {
    local shown=all lines=
    case "$1" in
        --quiet-configure)
            shown=none
            shift
            ;;
        --configure-lines)
            shown=matching lines=$2
            shift 2
            ;;
    esac
    local configure=() build=() folder
    if [[ $1 == --preset ]]; then
        configure=(--preset "$2")
        build=(--preset "$2")
        folder=$(preset_folder "$2")
    else
        configure=(-S "$1" -B "$2")
        build=("$2")
        folder=$2
    fi
    shift 2
    while (($#)) && [[ $1 != -- ]]; do
        configure+=("$1")
        shift
    done
    (($#)) && shift
    (($#)) && build+=(--target "$@")

    # Without a folder of its own (a preset that inherits one), a build waits
    # for every other in the tree and is always configured.
    local lock status=0 stamp=
    if [[ -n $folder ]]; then
        stamp=$folder/CMakeFiles/configured-by
        mkdir -p "$folder"
    fi
    exec {lock}<"${folder:-.}"
    if ! flock -n "$lock"; then
        echo "$me: waiting for another run's build in ${folder:-this tree}" >&2
        flock "$lock"
    fi
    {
        if ! configured_by "$stamp" "${configure[@]}"; then
            [[ -z $stamp ]] || rm -f "$stamp"
            case $shown in
                all) cmake "${configure[@]}" ;;
                none) cmake "${configure[@]}" >/dev/null ;;
                matching) cmake "${configure[@]}" | grep -E "$lines" ;;
            esac && { [[ -z $stamp ]] || printf '%q\n' "${configure[@]}" >"$stamp"; }
        fi
    } && cmake --build "${build[@]}" -j "$jobs" || status=$?
    exec {lock}<&-
    return "$status"
}

# preset_folder NAME: the binary folder of the configure preset NAME as
# CMakePresets.json (or CMakeUserPresets.json) writes it out, relative to the
# top of the tree; nothing when neither file names it without macros.
preset_folder() {
    local file folder=
    for file in CMakePresets.json CMakeUserPresets.json; do
        [[ -f $file ]] || continue
        folder=$(grep -oE '"(name|binaryDir)": *"[^"]*"' "$file" |
            awk -F'"' -v name="$1" '$2 == "name" { preset = $4 }
                $2 == "binaryDir" && preset == name { print $4; exit }' || true)
        [[ -z $folder ]] || break
    done
    folder=${folder#'${sourceDir}/'}
    [[ $folder != *'$'* ]] || folder=
    echo "$folder"
}

# configured_by STAMP CMAKE_ARGUMENT...: whether STAMP, written into the
# folder after its last configure step, holds these arguments and is newer
# than the presets.
configured_by() {
    local stamp=$1 file
    shift
    [[ -n $stamp && -f $stamp && -f ${stamp%/CMakeFiles/*}/CMakeCache.txt ]] || return 1
    for file in CMakePresets.json CMakeUserPresets.json; do
        [[ ! -f $file || $stamp -nt $file ]] || return 1
    done
    [[ $(<"$stamp") == "$(printf '%q\n' "$@")" ]]
}

# cpu_model: the processor's name as /proc/cpuinfo gives it, or "unknown CPU"
# where it gives none (as on many ARM machines).
cpu_model() {
    local model
    model=$(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//' || true)
    echo "${model:-unknown CPU}"
}

# install_npm_packages FOLDER PACKAGE: the packages that FOLDER's
# package-lock.json pins, from the npm registry; nothing when PACKAGE is there
# already at its pinned version.
install_npm_packages() {
    local folder=$1 package=$2
    node -e 'const [dir, name] = process.argv.slice(1);
        const pinned = require(`${dir}/package-lock.json`).packages[`node_modules/${name}`].version;
        process.exit(require(`${dir}/node_modules/${name}/package.json`).version === pinned ? 0 : 1)' \
        "$PWD/$folder" "$package" 2>/dev/null && return 0
    command -v npm >/dev/null || scripts/deps.sh npm
    # From the folder, not with --prefix, which also moves npm's global
    # settings to the folder's etc/npmrc, away from the machine's own (where a
    # machine keeps every user's registry, proxy or certificate settings).
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# install_reader_packages: three.js, for the tests that read the mesh files
# back (CTest label "readers"), at the version tests/meshfiles/readers pins.
install_reader_packages() {
    install_npm_packages tests/meshfiles/readers three
}

# start_private_display [WxHxD]: an Xvfb of the script's own (default screen
# 1600x900x24) on a display number that the server picks and reports
# (-displayfd), so nothing else is disturbed and no number is guessed.
# Exports DISPLAY; the server's process is $private_display_pid, stopped by
# stop_private_display or at exit.
private_display_pid=
on_exit stop_private_display
start_private_display() {
    local screen=${1:-1600x900x24} attempt
    # Two servers that start at the same moment can both settle on one number,
    # and the loser leaves the winner without its socket: a display that does
    # not answer is replaced by another.
    for attempt in 1 2 3; do
        launch_private_display "$screen"
        display_answers && return 0
        echo "private display $DISPLAY did not answer; starting another (attempt $attempt)" >&2
        stop_private_display
    done
    die "Xvfb started, but its display never answered"
}

launch_private_display() {
    local screen=$1 work fd
    work=$(mktemp -d "${TMPDIR:-/tmp}/display.XXXXXX")
    exec {fd}>"$work/number"
    # -noreset: a probe client that disconnects must not reset the server
    # under the program that connects next.
    Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp -noreset >"$work/log" 2>&1 &
    private_display_pid=$!
    exec {fd}>&-
    local _
    for _ in $(seq 1 200); do
        [[ -s $work/number ]] && break
        kill -0 "$private_display_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -s $work/number ]]; then
        cat "$work/log" >&2
        rm -rf "$work"
        die "Xvfb did not start"
    fi
    export DISPLAY=":$(head -n 1 "$work/number")"
    rm -rf "$work"
}

# Whether the private display takes a connection (xdpyinfo, where installed;
# otherwise its socket's presence).
display_answers() {
    kill -0 "$private_display_pid" 2>/dev/null || return 1
    if command -v xdpyinfo >/dev/null; then
        xdpyinfo >/dev/null 2>&1
    else
        [[ -S /tmp/.X11-unix/X${DISPLAY#:} ]]
    fi
}

stop_private_display() {
    [[ -n $private_display_pid ]] || return 0
    kill "$private_display_pid" 2>/dev/null || true
    wait "$private_display_pid" 2>/dev/null || true
    private_display_pid=
}

# on_private_display [--screen WxHxD] COMMAND...: runs COMMAND on a private
# display of its own, stopped when COMMAND ends; returns COMMAND's status.
on_private_display() {
    local screen=
    if [[ $1 == --screen ]]; then
        screen=$2
        shift 2
    fi
    local outer=${DISPLAY-} had_display=${DISPLAY+set} status=0
    start_private_display "$screen"
    "$@" || status=$?
    stop_private_display
    if [[ -n $had_display ]]; then
        export DISPLAY=$outer
    else
        unset DISPLAY
    fi
    return "$status"
}

# Marked blocks: a page keeps a block that a tool fills between two marker
# lines of their own, "<!-- NAME: begin -->" and "<!-- NAME: end -->". NAME is
# lower case letters, digits and hyphens; each marker stands once in the page,
# begin before end.

# block_awk MODE FILE [BODY_FILE]: checks FILE's block $PASTE_NAME ("check"),
# or prints FILE with the block's lines replaced by BODY_FILE's ("paste").
# Fails, saying why, when the markers are missing, repeated or out of order.
block_awk() {
    PASTE_MODE=$1 PASTE_BODY=${3:-} awk '
        BEGIN {
            begin = "<!-- " ENVIRON["PASTE_NAME"] ": begin -->"
            end = "<!-- " ENVIRON["PASTE_NAME"] ": end -->"
            paste = ENVIRON["PASTE_MODE"] == "paste"
        }
        $0 == begin {
            if (++begins > 1 || ends) { problem = "a second begin marker, or one after the end" }
            if (paste) { print }
            if (paste && begins == 1) {
                while ((getline line < ENVIRON["PASTE_BODY"]) > 0) { print line }
            }
            inside = 1
            next
        }
        $0 == end {
            if (++ends > 1 || !begins) { problem = "a second end marker, or one before the begin" }
            inside = 0
        }
        paste && !inside { print }
        END {
            if (!problem && !begins) { problem = "no line \"" begin "\"" }
            if (!problem && !ends) { problem = "no line \"" end "\"" }
            if (problem) {
                print FILENAME ": block " ENVIRON["PASTE_NAME"] ": " problem > "/dev/stderr"
                exit 1
            }
        }' "$2"
}

# check_block FILE NAME: whether FILE holds the block NAME, well marked.
check_block() {
    [[ $2 =~ ^[a-z0-9][a-z0-9-]*$ ]] || { echo "$me: not a block name: '$2'" >&2 && return 1; }
    [[ -f $1 ]] || { echo "$me: no file $1 to hold block $2" >&2 && return 1; }
    PASTE_NAME=$2 block_awk check "$1"
}

# paste_block FILE NAME: replaces the lines inside block NAME of FILE with
# standard input; the marker lines and everything outside them stay as they
# are. A broken block leaves FILE untouched and fails.
paste_block() {
    local file=$1 name=$2 body pasted status=0
    check_block "$file" "$name" || return 1
    body=$(mktemp "${TMPDIR:-/tmp}/block.XXXXXX")
    pasted=$(mktemp "${TMPDIR:-/tmp}/page.XXXXXX")
    cat >"$body"
    if PASTE_NAME=$name block_awk paste "$file" "$body" >"$pasted"; then
        # Written over in place, so that the file keeps its mode.
        cat "$pasted" >"$file" || status=1
    else
        status=1
    fi
    rm -f "$body" "$pasted"
    return "$status"
}

# measurement_stamp COMMAND...: the line that heads a measured block: which
# command measured it, at which commit, when and on how many logical CPUs.
# The commit is marked when tracked files outside docs/ had changes then.
measurement_stamp() {
    local commit changes=
    commit=$(git rev-parse --short HEAD 2>/dev/null) && commit="commit $commit" ||
        commit="an unknown commit"
    if [[ -n $(git status --porcelain --untracked-files=no -- . ':(exclude)docs' 2>/dev/null) ]]; then
        changes=" with uncommitted changes"
    fi
    echo "Measured by \`$*\` at $commit$changes on $(date -u +%Y-%m-%d)," \
        "on a machine with $(nproc) logical CPUs."
}

# paste_measured_text FILE NAME STAMP: block NAME of FILE becomes STAMP (see
# measurement_stamp) over standard input, a tool's own text, in a text fence.
paste_measured_text() {
    { printf '%s\n\n```text\n' "$3" && cat && printf '```\n'; } | paste_block "$1" "$2"
}
