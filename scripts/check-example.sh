#!/usr/bin/env bash
# Builds and runs the example against the installed package, through add_subdirectory and through FetchContent.
# Installs the libraries of the default build into a scratch prefix, builds
# examples/textured-sphere against that installed package alone, and runs it
# once on a private Xvfb display. Fails unless the example's compiler sees the
# installed headers and not this tree's, the texture is made, and the last
# frame shows a sphere in colour. Then builds two small consumers of the same
# package: one written with the old include form (#include "Sphere.h"), and
# one that includes <uvsphere/...> beside headers of its own with the same
# names as ours, which must not be taken for ours nor ours for them.
# Then the same example and consumers, with the same CMakeLists, in a project
# that adds this tree with add_subdirectory, and in one that fetches this
# clone's last commit with FetchContent, each configured as on a machine
# without GoogleTest: each must build, of this project, only the installed
# package's libraries (no test, program or tool, nothing installed) and run as
# the installed one does.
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

# check_textured_sphere PROGRAM HOW: runs the example once on a private display
# and checks that it made its texture and drew a sphere in colour.
check_textured_sphere() {
    local program=$1 how=$2 out=$1.out
    on_private_display --screen 1024x768x24 timeout 120 \
        "$program" --frames 10 "$root/data/earth2048.bmp" >"$out" ||
        die "the example $how failed (status $?); its output: $(cat "$out")"
    cat "$out"
    grep -q '^===== Bmp =====$' "$out" || die "the example $how made no texture"
    # "textured-sphere: last frame W x H, D pixels drawn, C in colour"
    local width height drawn coloured
    read -r width height drawn coloured < <(sed -n \
        's/^textured-sphere: last frame \([0-9]*\) x \([0-9]*\), \([0-9]*\) pixels drawn, \([0-9]*\) in colour$/\1 \2 \3 \4/p' \
        "$out") || die "the example $how did not report its last frame"
    # The sphere fills about a third of the window; the earth image is nearly all colour.
    ((drawn * 5 > width * height)) || die "the example $how drew only $drawn of $((width * height)) pixels"
    ((coloured * 2 > drawn)) ||
        die "the example $how drew only $coloured of $drawn pixels in colour: no texture on the sphere"
    echo "check-example: the example $how drew $drawn pixels, $coloured in colour"
}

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
check_textured_sphere "$work/build/textured-sphere" "built against $work/prefix"

# Two more consumers of the package, each a program that prints the vertex
# count of the viewer's smooth sphere and fails unless the mesh writers (OBJ
# in one, PLY in the other) give its first face or its vertex count. One links
# the whole package, the other names its parts.
forms=$work/forms
mkdir -p "$forms/own"
cat >"$forms/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.20)
project(include_forms LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
if(NOT TARGET UvSphere::UvSphere)
  find_package(UvSphere 1 REQUIRED)
endif()
add_executable(old_form old_form.cpp)
target_link_libraries(old_form PRIVATE UvSphere::UvSphere)
add_executable(own_headers own_headers.cpp)
target_include_directories(own_headers PRIVATE own)
target_link_libraries(own_headers PRIVATE UvSphere::geometry UvSphere::meshfiles UvSphere::image
                                           UvSphere::texture UvSphere::gl_headers)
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

# check_include_forms FOLDER HOW: runs the two consumers built in FOLDER.
check_include_forms() {
    local program out
    for program in old_form own_headers; do
        out=$("$1/$program") || die "$program $2 failed (status $?)"
        [[ $out == 703 ]] || die "$program $2 printed '$out', not the 703 vertices of a 36 x 18 sphere"
    done
    echo "check-example: $2, the package builds as #include \"Sphere.h\" and as <uvsphere/Sphere.h> beside a program's own Sphere.h"
}

configure_and_build --quiet-configure "$forms" "$work/forms-build" \
    -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null ||
    die "a consumer of the installed package did not build (above)"
check_include_forms "$work/forms-build" "built against $work/prefix"

# The installed package's libraries, those with a file to build (not the
# INTERFACE ones): a project that adds the tree must build these and nothing
# else of it.
package_targets=$(sed -n '/ INTERFACE IMPORTED)$/d; s/^add_library(UvSphere::\([A-Za-z0-9_]*\) .*/\1/p' \
    "$work/prefix/lib/cmake/UvSphere/UvSphereTargets.cmake" | sort | paste -sd ' ')
[[ -n $package_targets ]] || die "the installed package names no libraries"

# Lists "TARGET FOLDER" for every target of a configured build that has
# something to build (CMake's file API leaves out INTERFACE libraries), FOLDER
# being the target's build folder relative to the top one; the file API's
# query is made before the configure.
cat >"$work/list-targets.cmake" <<'EOF'
file(GLOB indexes "${REPLY}/index-*.json")
list(SORT indexes)
list(POP_BACK indexes index)
file(READ "${index}" text)
string(JSON model_file GET "${text}" reply codemodel-v2 jsonFile)
file(READ "${REPLY}/${model_file}" text)
string(JSON configuration GET "${text}" configurations 0)
string(JSON count LENGTH "${configuration}" targets)
set(lines "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${configuration}" targets ${i} name)
    string(JSON directory GET "${configuration}" targets ${i} directoryIndex)
    string(JSON folder GET "${configuration}" directories ${directory} build)
    string(APPEND lines "${name} ${folder}\n")
  endforeach()
endif()
file(WRITE "${OUT}" "${lines}")
EOF

# check_consumer WAY PROJECT_FOLDER: configures and builds the consumer in
# $work/WAY, whose CMakeLists.txt brings this project in WAY and puts its
# build in PROJECT_FOLDER (relative to the consumer's build), as on a machine
# without GoogleTest; checks what it holds of this project, and runs it.
check_consumer() {
    local way=$1 inside=$2 folder=$work/$1-build how="in a project that adds the tree with $1"
    mkdir -p "$folder/.cmake/api/v1/query"
    touch "$folder/.cmake/api/v1/query/codemodel-v2"
    configure_and_build --quiet-configure "$work/$way" "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON --no-warn-unused-cli >/dev/null ||
        die "the consumer $how did not build (above)"

    cmake -DREPLY="$folder/.cmake/api/v1/reply" -DOUT="$folder/targets.txt" -P "$work/list-targets.cmake"
    local built
    built=$(awk -v inside="$inside" '$2 == inside || index($2, inside "/") == 1 { print $1 }' \
        "$folder/targets.txt" | sort | paste -sd ' ')
    [[ $built == "$package_targets" ]] ||
        die "$how, this project's targets are $built; the installed package's libraries are $package_targets"
    local strays
    strays=$(find "$folder" -path "$folder/_deps/*-src" -prune -o \
        \( -name CTestTestfile.cmake -o -name earth2048.bmp -o -name target-folders.txt \) -print |
        paste -sd ' ')
    [[ -z $strays ]] || die "$how, the build holds what only this tree's own build should: $strays"
    cmake --install "$folder" --prefix "$work/$way-prefix" >/dev/null
    [[ -z $(find "$work/$way-prefix" -type f 2>/dev/null) ]] ||
        die "$how, the consumer's install holds files of this project:" \
            "$(find "$work/$way-prefix" -type f | paste -sd ' ')"
    echo "check-example: $how, configured without GoogleTest, it builds only $built"

    check_textured_sphere "$folder/textured-sphere/textured-sphere" "$how"
    check_include_forms "$folder/forms" "$how"
}

# write_consumer WAY EXAMPLE LINE...: $work/WAY/CMakeLists.txt, a project whose
# LINEs bring this one in, then add the example (from the folder EXAMPLE) and
# the two consumers above, with their CMakeLists unchanged.
write_consumer() {
    local way=$1 example=$2
    shift 2
    mkdir -p "$work/$way"
    {
        echo 'cmake_minimum_required(VERSION 3.25)'
        echo 'project(uvsphere_consumer LANGUAGES CXX)'
        printf '%s\n' "$@"
        echo "add_subdirectory(\"$example\" textured-sphere)"
        echo "add_subdirectory(\"$forms\" forms)"
    } >"$work/$way/CMakeLists.txt"
}

write_consumer add_subdirectory "$root/examples/textured-sphere" \
    "add_subdirectory(\"$root\" uvsphere)"
check_consumer add_subdirectory uvsphere

# FetchContent clones the last commit, as it would from a published one.
commit=$(git rev-parse HEAD)
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
    echo "check-example: FetchContent takes the last commit, $commit; what is not committed is checked through add_subdirectory above"
write_consumer FetchContent "\${uvsphere_SOURCE_DIR}/examples/textured-sphere" \
    'include(FetchContent)' \
    "FetchContent_Declare(uvsphere GIT_REPOSITORY \"$root\" GIT_TAG $commit)" \
    'FetchContent_MakeAvailable(uvsphere)'
check_consumer FetchContent _deps/uvsphere-build
