#!/usr/bin/env bash
# Builds the example against the installed libraries alone and runs it once.
# Installs the libraries of the default build into a scratch prefix, builds
# examples/textured-sphere against that installed package alone, and runs it
# once on a private Xvfb display. Fails unless the example's compiler sees the
# installed headers and not this tree's, the texture is made, and the last
# frame shows a sphere in colour.
# Usage: scripts/check-example.sh      (everything goes to build-example/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"
me=check-example
(($# == 0)) || usage_error "no arguments expected"

scripts/deps.sh build run test
configure_and_build --preset default >/dev/null

work=$root/build-example
rm -rf "$work"
cmake --install build --prefix "$work/prefix" >/dev/null
configure_and_build --quiet-configure examples/textured-sphere "$work/build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

commands=$work/build/compile_commands.json
grep -Fq -- "$work/prefix/include/uvsphere" "$commands" ||
    die "the example is not compiled with the installed headers ($commands)"
for folder in geometry gl image; do
    ! grep -Fq -- "$root/$folder" "$commands" ||
        die "the example is compiled with this tree's $folder/ ($commands)"
done

on_private_display --screen 1024x768x24 timeout 120 \
    "$work/build/textured-sphere" --frames 10 "$root/data/earth2048.bmp" >"$work/run.out" ||
    die "the example failed (status $?); its output: $(cat "$work/run.out")"
cat "$work/run.out"
grep -q '^===== Bmp =====$' "$work/run.out" || die "the example made no texture"
# "textured-sphere: last frame W x H, D pixels drawn, C in colour"
read -r width height drawn coloured < <(sed -n \
    's/^textured-sphere: last frame \([0-9]*\) x \([0-9]*\), \([0-9]*\) pixels drawn, \([0-9]*\) in colour$/\1 \2 \3 \4/p' \
    "$work/run.out") || die "the example did not report its last frame"
# The sphere fills about a third of the window; the earth image is nearly all colour.
((drawn * 5 > width * height)) || die "only $drawn of $((width * height)) pixels drawn"
((coloured * 2 > drawn)) || die "only $coloured of $drawn drawn pixels in colour: no texture on the sphere"
echo "check-example: built against $work/prefix and drew $drawn pixels, $coloured in colour"
