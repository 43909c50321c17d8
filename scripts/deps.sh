#!/usr/bin/env bash
# Installs the Debian packages that a task needs, only those that are missing.
# Usage: scripts/deps.sh GROUP...   groups: build run test fuzz bench check all
set -euo pipefail

declare -A GROUP
GROUP[build]="cmake g++ make pkgconf freeglut3-dev libglu1-mesa-dev libgl-dev libgtest-dev libx11-dev"
GROUP[run]="libgl1-mesa-dri"
GROUP[test]="xvfb xauth libgl1-mesa-dri xdotool x11-apps x11-utils imagemagick openbox"
GROUP[fuzz]="clang libclang-rt-14-dev"
GROUP[bench]="libbenchmark-dev libstb-dev"
GROUP[check]="clang-format clang-tidy valgrind"

groups=("$@")
if [[ ${#groups[@]} -eq 0 || " ${groups[*]} " == *" all "* ]]; then
    groups=(build run test fuzz bench check)
fi

wanted=()
for group in "${groups[@]}"; do
    [[ -n "${GROUP[$group]+set}" ]] || { echo "deps.sh: unknown group '$group'" >&2; exit 2; }
    for package in ${GROUP[$group]}; do
        status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
        [[ "$status" == "install ok installed" ]] || wanted+=("$package")
    done
done

[[ ${#wanted[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing missing Debian packages: ${wanted[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${wanted[@]}"
