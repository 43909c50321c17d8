#!/usr/bin/env bash
# Runs the project's commands the way a learner does: as a normal user with
# no sudo rights, in that user's own login environment (none of root's
# variables, no display), in a fresh clone of this checkout in the user's
# home. Run as root (CI does): it makes the user when there is none.
#
# Usage: tests/scripts/as-learner.sh clone USER
#          makes USER when missing (a normal user, no sudo rights), clones
#          this checkout's committed tree into a new folder of USER's home,
#          owned by USER, and prints the folder's path
#        tests/scripts/as-learner.sh run USER FOLDER COMMAND...
#          runs COMMAND as USER from FOLDER, standard input from /dev/null,
#          and exits with its status
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib.sh"

# learner_home USER: USER's home folder, once USER is sure to be a normal
# user who owns it and cannot install packages.
learner_home() {
    local user=$1 home
    (($(id -u) == 0)) || die "run this as root: it makes the user and hands it the clone"
    [[ $user =~ ^[a-z_][a-z0-9_-]*$ ]] || die "not a user name: '$user'"
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --create-home --user-group --shell /bin/bash "$user"
        echo "$me: made the user $user" >&2
    fi
    (($(id -u "$user") != 0)) || die "$user is root, not a normal user"
    # The same test that the package installer makes before it turns to sudo:
    # with sudo rights, a missing package would be installed, not reported.
    if id -nG "$user" | grep -qwE 'sudo|admin|wheel' ||
        runuser -u "$user" -- sudo -n true 2>/dev/null; then
        die "$user may use sudo: the learner's commands must run with no way to install packages"
    fi
    home=$(getent passwd "$user" | cut -d: -f6)
    [[ -d $home && $(stat -c %U "$home") == "$user" ]] ||
        die "$user has no home folder of its own (${home:-none})"
    echo "$home"
}

# A user's git will not read a repository that root owns ("dubious
# ownership"), and the checkout's folder may be closed to other users, so root
# clones it and hands the clone over. --no-local: a local clone would
# hard-link the object files, and handing those over would hand over the
# checkout's own.
clone() {
    local user=$1 home folder
    home=$(learner_home "$user")
    folder=$(mktemp -d "$home/ci-clone.XXXXXX")
    git clone --quiet --no-local "$root" "$folder"
    echo "$me: $user's clone of commit $(git -C "$folder" rev-parse --short HEAD) is $folder" >&2
    chown -R "$user:$(id -gn "$user")" "$folder"
    echo "$folder"
}

run() {
    local user=$1 folder=$2
    shift 2
    [[ -d $folder && $(stat -c %U "$folder") == "$user" ]] || die "$folder is not $user's folder"
    # A login shell: the environment that the user has on logging in, which
    # names no display.
    runuser --login "$user" --command "cd $(printf %q "$folder") && exec $(printf '%q ' "$@")" \
        </dev/null
}

case "${1:-}" in
    clone)
        (($# == 2)) || usage_error "clone takes a user name"
        clone "$2"
        ;;
    run)
        (($# >= 4)) || usage_error "run takes a user name, a folder and a command"
        run "${@:2}"
        ;;
    *) usage_error "clone or run, not '${1:-}'" ;;
esac
