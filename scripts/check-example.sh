#!/usr/bin/env bash
# Builds the example against the installed libraries alone and runs it once.
# Installs the libraries of the default build into a scratch prefix, builds
# examples/textured-sphere against that installed package alone, and runs it
# once on a private Xvfb display. Fails unless the example's compiler sees the
# installed headers and not this tree's, the texture is made, and the last
# frame shows a sphere in colour. Then builds two small consumers of the same
# package: one written with the old include form (#include "Sphere.h"), and
# one that includes <uvsphere/...> beside headers of its own with the same
# names as ours, which must not be taken for ours nor ours for them.
# Usage: scripts/check-example.sh      (everything goes to build-check-example/)
#
# The scratch folder is the check's own, recreated on every run: build-example/,
# where the README builds the example by hand, is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib.sh
answer_help "$@"
me=check-example
(($# == 0)) || usage_error "no arguments expected"

scripts/deps.sh build run test
configure_and_build --preset default >/dev/null

work=$root/build-check-example
rm -rf "$work"
cmake --install build --prefix "$work/prefix" >/dev/null
configure_and_build --quiet-configure examples/textured-sphere "$work/build" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

commands=$work/build/compile_commands.json
grep -Fq -- "$work/prefix/include" "$commands" ||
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

# Two more consumers of the installed package, each a program that prints the
# vertex count of the viewer's smooth sphere and fails unless the mesh writers
# (OBJ in one, PLY in the other) give its first face or its vertex count.
forms=$work/forms
mkdir -p "$forms/own"
cat >"$forms/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(include_forms LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(UvSphere 1 REQUIRED)
add_executable(old_form old_form.cpp)
target_link_libraries(old_form PRIVATE UvSphere::UvSphere)
add_executable(own_headers own_headers.cpp)
target_include_directories(own_headers PRIVATE own)
target_link_libraries(own_headers PRIVATE UvSphere::UvSphere)
EOF
cat >"$forms/old_form.cpp" <<'EOF'
#include "GlutHeaders.h"
#include "Sphere.h"
#include "Texture.h"
#include "TextureChecks.h"
#include "Bmp.h"
#include "MeshFiles.h"
int main() {
    const Sphere sphere(1.0f, 36, 18, true, 2);
    std::cout << sphere.getVertexCount() << '\n';
    return Bmp().width + (objText(sphere).find("\nf 2/2/2 38/38/38 39/39/39\n") == std::string::npos);
}
EOF
# The program's own headers: its Sphere.h and Texture.h are its own, and a
# GlHeaders.h, Bmp.h or MeshFiles.h of its own must never be reached from ours.
printf '#pragma once\nstruct Planet {\n    int moons = 1;\n};\n' >"$forms/own/Sphere.h"
printf '#pragma once\ninline int ownTexture() { return 0; }\n' >"$forms/own/Texture.h"
for name in GlHeaders.h Bmp.h TextureChecks.h GlutHeaders.h MeshFiles.h; do
    printf '#error "the package reached the program'\''s own %s"\n' "$name" >"$forms/own/$name"
done
cat >"$forms/own_headers.cpp" <<'EOF'
#include <uvsphere/GlutHeaders.h>
#include <uvsphere/Sphere.h>
#include <uvsphere/Texture.h>
#include <uvsphere/TextureChecks.h>
#include <uvsphere/Bmp.h>
#include <uvsphere/MeshFiles.h>
#include <sstream>
#include "Sphere.h"
#include "Texture.h"
int main() {
    const Sphere sphere(1.0f, 36, 18, true, 2);
    std::cout << sphere.getVertexCount() << '\n';
    std::ostringstream ply;
    writePly(sphere, ply);
    return Planet().moons - 1 + ownTexture() + Bmp().width +
           (ply.str().find("\nelement vertex 703\n") == std::string::npos);
}
EOF
configure_and_build --quiet-configure "$forms" "$work/forms-build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null ||
    die "a consumer of the installed package did not build (above)"
for program in old_form own_headers; do
    out=$("$work/forms-build/$program") || die "$program failed (status $?)"
    [[ $out == 703 ]] || die "$program printed '$out', not the 703 vertices of a 36 x 18 sphere"
done
echo "check-example: the package builds as #include \"Sphere.h\" and as <uvsphere/Sphere.h> beside a program's own Sphere.h"
