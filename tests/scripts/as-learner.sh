#!/usr/bin/env bash
# Runs the project's commands the way a new learner does: as a normal user
# with no sudo rights, in that user's login environment (none of root's
# variables, no display), in a fresh clone. Each run has a home of its own,
# inside the user's: nothing that an earlier run left there (npm's cache
# above all, which stands in for a download that fails) can hide what a new
# learner would meet. Run as root (CI does): it makes the user when missing.
#
# Usage: tests/scripts/as-learner.sh home USER
#          makes USER when missing (a normal user, no sudo rights), makes a
#          new home for this run in USER's own, clones this checkout's
#          committed tree into its uvsphere/, and prints the new home's path
#        tests/scripts/as-learner.sh run USER HOME COMMAND...
#          runs COMMAND as USER, with HOME as its home, from HOME/uvsphere,
#          standard input from /dev/null; exits with COMMAND's status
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
new_home() {
    local user=$1 home fresh
    home=$(learner_home "$user")
    fresh=$(mktemp -d "$home/ci-home.XXXXXX")
    git clone --quiet --no-local "$root" "$fresh/uvsphere"
    echo "$me: $user's clone of commit $(git -C "$fresh/uvsphere" rev-parse --short HEAD)" \
        "is $fresh/uvsphere" >&2
    chown -R "$user:$(id -gn "$user")" "$fresh"
    echo "$fresh"
}

run() {
    local user=$1 fresh=$2
    shift 2
    [[ -d $fresh/uvsphere && $(stat -c %U "$fresh") == "$user" ]] ||
        die "$fresh is not a home of $user's with a clone in uvsphere/"
    # A login shell gives the environment that the user has on logging in,
    # which names no display; then the run's own home takes the place of
    # the user's.
    runuser --login "$user" --command "export HOME=$(printf %q "$fresh") &&
        cd \"\$HOME/uvsphere\" && exec $(printf '%q ' "$@")" </dev/null
}

case "${1:-}" in
    home)
        (($# == 2)) || usage_error "home takes a user name"
        new_home "$2"
        ;;
    run)
        (($# >= 4)) || usage_error "run takes a user name, a home and a command"
        run "${@:2}"
        ;;
    *) usage_error "home or run, not '${1:-}'" ;;
esac
