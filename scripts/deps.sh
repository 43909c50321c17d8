#!/usr/bin/env bash
# Installs the Debian packages that a task needs, only those that are missing.
# With no group, or "all", every group but npm.
#
# Usage: scripts/deps.sh [GROUP...]   groups: build run test fuzz bench npm check windows web web-test all
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

declare -A GROUP
GROUP[build]="cmake g++ make pkgconf freeglut3-dev libglu1-mesa-dev libgl-dev libgtest-dev libx11-dev libepoxy-dev"
GROUP[run]="libgl1-mesa-dri"
# nodejs and assimp-utils read the mesh files back (three.js's loaders come
# from the npm registry: scripts/test.sh installs them, asking for the npm
# group when no npm is on the PATH).
GROUP[test]="xvfb xauth libgl1-mesa-dri xdotool x11-apps x11-utils imagemagick openbox valgrind nodejs assimp-utils"
# llvm-14 brings llvm-symbolizer, which puts function names in sanitizer reports.
GROUP[fuzz]="clang libclang-rt-14-dev llvm-14"
GROUP[bench]="libbenchmark-dev libstb-dev libxdamage-dev nodejs"
# Debian's nodejs comes without npm; a nodejs that bundles it conflicts with this one.
GROUP[npm]="npm"
GROUP[check]="clang-format clang-tidy valgrind"
# dpkg-dev unpacks freeglut's source package; googletest holds /usr/src/googletest;
# libepoxy builds with Meson and Ninja.
GROUP[windows]="g++-mingw-w64-x86-64-posix wine64 dpkg-dev googletest meson ninja-build"
# The web page: Debian's Emscripten, then the browsers that its tests drive
# (puppeteer-core comes from the npm registry, through npm: scripts/web.sh
# asks for the npm group when no npm is on the PATH).
GROUP[web]="emscripten"
GROUP[web-test]="chromium firefox-esr"

groups=("$@")
if [[ ${#groups[@]} -eq 0 || " ${groups[*]} " == *" all "* ]]; then
    groups=(build run test fuzz bench check windows web web-test)
fi

wanted=()
for group in "${groups[@]}"; do
    [[ -n "${GROUP[$group]+set}" ]] || usage_error "unknown group '$group'"
    for package in ${GROUP[$group]}; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ "$status" == "install ok installed" || " ${wanted[*]} " == *" $package "* ]] ||
            wanted+=("$package")
    done
done

[[ ${#wanted[@]} -eq 0 ]] && exit 0

# As a normal user, through sudo: it may ask for the user's password, but
# apt-get itself never asks anything. sudo drops most of the environment, so
# the front end is set on the far side of it.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null ||
        ! { sudo -n true 2>/dev/null || id -nG | grep -qwE 'sudo|admin|wheel'; }; then
        die "no sudo rights to install packages; as root, run: apt-get install --no-install-recommends ${wanted[*]}"
    fi
    as_root=(sudo "${as_root[@]}")
fi
echo "Installing missing Debian packages: ${wanted[*]}"
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${wanted[@]}"
