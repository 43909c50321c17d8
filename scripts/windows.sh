#!/usr/bin/env bash
# The Windows leg: a MinGW-w64 build of both viewers and their tests, run under Wine.
# It cross-builds the viewer, spheremodern and their tests for 64-bit Windows
# with MinGW-w64 into build-windows/ and runs them under Wine on a private
# Xvfb display:
#   - the unit tests, the GL tests (spheremodern's in a 3.3 core-profile
#     context), the bitmap conformance test and the mesh files that
#     spheremesh writes under Wine read back by three.js and assimp (CTest);
#   - the real viewer, driven from Linux (build/tests/app/windows_viewer_tests):
#     its standard output, its first picture against docs/screenshots/viewer.png,
#     Escape and closing the window;
#   - the same viewer linked against freeglut's DLL instead of its static
#     library, found by CMake's own GLUT search: its output and first picture;
#   - the real spheremodern beside the Linux build
#     (build/tests/modern-gl/windows_modern_tests): its standard output, its
#     pictures and title after the same input, Escape, closing the window, and
#     its refusal of a context that is not 3.3 core profile;
#   - bench/bmp_load_timer, this build under Wine beside a native Release
#     build on the same files: Bmp::load's time under Wine over the native one.
# freeglut and libepoxy (from Debian's source packages) and GoogleTest (from
# /usr/src/googletest) are cross-built once into build-windows/deps, and Wine
# keeps its setup in build-windows/wine; delete those folders to start afresh.
#
# Usage: scripts/windows.sh [--screenshot]
#   --screenshot  instead of the tests, write docs/screenshots/windows-wine.png:
#                 the viewer in a Wine desktop, with the frame Windows draws
#   JOBS=n        build and test with n jobs (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/lib.sh
answer_help "$@"

mode=test
(($# <= 1)) || usage_error "too many arguments"
case "${1:-}" in
    "") ;;
    --screenshot) mode=screenshot ;;
    *) usage_error "unknown option '$1'" ;;
esac

scripts/deps.sh build test windows
install_reader_packages
build=$root/build-windows
deps=$build/deps
toolchain=$root/cmake/mingw-w64-x86_64.cmake
mkdir -p "$build"

log() { echo "$me: $*"; }

# Wine as Debian installs it (/usr/lib/wine/wine64), or as other systems do.
wine=$(command -v wine64 || command -v wine || true)
[[ -z "$wine" && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
[[ -n "$wine" ]] || die "no Wine found"
wineserver=$(command -v wineserver || true)
[[ -z "$wineserver" && -x /usr/lib/wine/wineserver64 ]] && wineserver=/usr/lib/wine/wineserver64
[[ -n "$wineserver" ]] || die "no wineserver found beside $wine"

# Builds and installs a CMake project for Windows into $deps. Its output,
# warnings of code that is not ours included, goes to a log that is shown
# only when the build fails.
cross_install() {
    local source=$1 binary=$2
    shift 2
    if ! { configure_and_build "$source" "$binary" --toolchain "$toolchain" \
               -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" "$@" &&
           cmake --install "$binary"; } >"$binary.log" 2>&1; then
        cat "$binary.log" >&2
        die "building $source for Windows failed"
    fi
}

# Debian's source package $1, unpacked into the fresh folder $2 with Debian's
# changes applied; with "upstream" as $3, only its upstream tarball, unpacked.
# It comes through a deb-src entry that exists only for this step: a sources
# list and package lists of this build's own, so the system's apt setup is
# never touched. apt checks every download against the archive's signed index.
fetch_debian_source() {
    local package=$1 sources=$2 part=${3:-whole}
    local apt_dir=$build/apt
    rm -rf "$apt_dir" "$sources"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$sources"
    local suite
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian $suite main" >"$apt_dir/sources.list"
    local apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-"
                       -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
    # apt downloads as its own unprivileged user when it runs as root.
    if [[ $(id -u) -eq 0 ]] && id _apt >/dev/null 2>&1; then
        chown -R _apt "$apt_dir" "$sources"
    fi
    apt-get "${apt_options[@]}" -q update >/dev/null
    if [[ $part == upstream ]]; then
        # One line per file: 'URI' NAME SIZE SHA256:HASH, the hash from the signed index.
        local line uri name hash
        line=$(cd "$sources" && apt-get "${apt_options[@]}" -q source --print-uris "$package" |
               grep "^'.*\.orig\.tar\.") || die "Debian's $package has no upstream tarball"
        read -r uri name _ hash <<<"$line"
        uri=${uri//\'/}
        /usr/lib/apt/apt-helper "${apt_options[@]}" download-file "$uri" "$sources/$name" "$hash" \
            >/dev/null
        tar -xf "$sources/$name" -C "$sources"
    else
        (cd "$sources" && apt-get "${apt_options[@]}" -q source "$package" >/dev/null)
    fi
    rm -rf "$apt_dir"
}

build_freeglut() {
    log "fetching and cross-building freeglut"
    local sources=$build/freeglut-source
    fetch_debian_source freeglut "$sources"
    local source_dir
    source_dir=$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'freeglut-*')
    cross_install "$source_dir" "$build/freeglut-build" -DFREEGLUT_BUILD_DEMOS=OFF
    basename "$source_dir" >"$deps/freeglut.built"
}

# libepoxy, spheremodern's GL loader, from Debian's source package: its
# upstream tarball alone, since the cross build runs Meson on the upstream
# sources and needs nothing of Debian's packaging. A static library, so that
# spheremodern.exe, like the viewer, needs no DLL beside it.
build_epoxy() {
    log "fetching and cross-building libepoxy"
    local sources=$build/epoxy-source binary=$build/epoxy-build
    fetch_debian_source libepoxy "$sources" upstream
    local source_dir
    source_dir=$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'libepoxy-*')
    rm -rf "$binary"
    if ! { meson setup "$binary" "$source_dir" --cross-file "$root/cmake/mingw-w64-x86_64-meson.ini" \
               --buildtype=release --default-library=static --prefix="$deps" --libdir=lib \
               -Dtests=false -Ddocs=false -Dx11=false -Dglx=no -Degl=no &&
           ninja -C "$binary" -j "$jobs" &&
           meson install -C "$binary"; } >"$binary.log" 2>&1; then
        cat "$binary.log" >&2
        die "building $source_dir for Windows failed"
    fi
    basename "$source_dir" >"$deps/epoxy.built"
}

build_googletest() {
    log "cross-building GoogleTest"
    cross_install /usr/src/googletest "$build/googletest-build" -DBUILD_GMOCK=OFF
    touch "$deps/googletest.built"
}

[[ -f "$deps/freeglut.built" ]] || build_freeglut
[[ -f "$deps/googletest.built" ]] || build_googletest
[[ -f "$deps/epoxy.built" ]] || build_epoxy

log "building the viewer and its tests for Windows"
configure_and_build --configure-lines '^-- freeglut' --preset windows -DWINE_PROGRAM="$wine"
[[ -f "$build/examples/modern-gl/spheremodern.exe" ]] ||
    die "spheremodern was not built: CMake found no usable libepoxy in $deps"

# Wine's programs go before the display they draw on.
on_exit 'WINEPREFIX=$build/wine "$wineserver" -k 2>/dev/null'

# Wine's settings for every program of the leg; CTest's are the same, from
# the toolchain file. One Wine server for the whole leg saves starting one
# for each test.
start_wine() {
    export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        log "setting up Wine in $WINEPREFIX"
        "$wine" wineboot -i >/dev/null 2>&1
        "$wineserver" -w  # until the setup has finished
    fi
    "$wineserver" -p || log "a Wine server for $WINEPREFIX is running already; the tests use it"
    # The first program also starts Wine's own services; CTest lists each
    # test program's tests with a short time limit, so that is not left to it.
    "$wine" cmd /c exit
}

# The viewer in a Wine desktop just larger than its window: there Wine draws
# the frame and title bar that Windows would.
take_screenshot() {
    local work
    work=$(mktemp -d)
    cp "$build/app/sphereviewer.exe" "$root/data/earth2048.bmp" "$work/"
    (cd "$work" && exec "$wine" explorer /desktop=uvsphere,1528x547 sphereviewer.exe \
        >"$work/stdout" 2>/dev/null) &
    local desktop=
    for _ in $(seq 1 200); do
        grep -q "window resized" "$work/stdout" 2>/dev/null &&
            desktop=$(xdotool search --onlyvisible --name 'uvsphere - Wine desktop' | head -n 1) &&
            [[ -n "$desktop" ]] && break
        sleep 0.1
    done
    [[ -n "$desktop" ]] || die "the viewer did not start in its Wine desktop"
    sleep 0.5  # a few frames, so that the first one is surely on screen
    import -window "$desktop" -strip -define png:exclude-chunks=date,time \
        "$root/docs/screenshots/windows-wine.png"
    "$wineserver" -k
    rm -rf "$work"
    log "wrote docs/screenshots/windows-wine.png"
}

if [[ $mode == screenshot ]]; then
    start_private_display
    start_wine
    take_screenshot
    exit 0
fi

# The same viewer on freeglut's DLL, found by CMake's own GLUT search.
log "building the viewer on freeglut's DLL"
dll_build=$build/dll-viewer
configure_and_build --configure-lines '^-- freeglut' . "$dll_build" --toolchain "$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$deps" -DUVSPHERE_TESTS=OFF \
    -DUVSPHERE_FREEGLUT_STATIC=OFF -DCMAKE_DISABLE_FIND_PACKAGE_FreeGLUT=ON -- sphereviewer
imports=$(x86_64-w64-mingw32-objdump -p "$dll_build/app/sphereviewer.exe")
[[ "$imports" == *"DLL Name: libfreeglut.dll"* ]] ||
    die "the DLL build of the viewer does not load libfreeglut.dll"

# The Linux programs that drive the Windows viewer and spheremodern.
configure_and_build --quiet-configure --preset default -- windows_viewer_tests windows_modern_tests

start_private_display
start_wine

log "unit, GL, conformance and mesh-reader tests under Wine"
report=$build/ctest-junit.xml
status=0
ctest --preset windows -j "$jobs" --output-junit "$report" || status=$?
scripts/skipped-tests.sh "$report" | sed 's/^/windows.sh: /'
if [[ $status -ne 0 ]]; then
    # Now and then a test program under Wine ends at once, with a failure
    # status and no output at all (seen once in a 2-core CI run, on a test
    # of string handling that passes everywhere else). A test that fails in
    # its own right fails again here, with its output.
    log "rerunning the tests that failed, once, with their output"
    status=0
    ctest --preset windows --rerun-failed --output-on-failure || status=$?
fi
[[ $status -eq 0 ]] || exit "$status"

echo
log "the real viewer under Wine"
export UVSPHERE_WINE=$wine
UVSPHERE_WINDOWS_VIEWER=$build/app/sphereviewer.exe build/tests/app/windows_viewer_tests
echo
log "the viewer on freeglut's DLL under Wine"
UVSPHERE_WINDOWS_VIEWER=$dll_build/app/sphereviewer.exe WINEPATH=$deps/bin \
    build/tests/app/windows_viewer_tests --gtest_filter='*StandardOutput*:*FirstFrame*'

echo
log "spheremodern under Wine, beside the Linux build"
UVSPHERE_WINDOWS_MODERN=$build/examples/modern-gl/spheremodern.exe \
    build/tests/modern-gl/windows_modern_tests

echo
log "bitmap load: this build under Wine beside a native Release build, on the same files"
native_timer=$build/native-timer
configure_and_build --quiet-configure . "$native_timer" -DCMAKE_BUILD_TYPE=Release \
    -DUVSPHERE_TESTS=ON -- bmp_load_timer >/dev/null
mkdir -p "$build/load-timer"
# Five rounds of the native run, then the Wine run, 9 loads each; each ratio
# is of one round, and their median is the figure: a round that the shared
# machine slows on one side only moves it little.
for _ in 1 2 3 4 5; do
    (cd "$build" && "$native_timer/bench/bmp_load_timer" load-timer 9 | sed 's/^/native /' &&
        "$wine" bench/bmp_load_timer.exe load-timer 9 | sed 's/^/wine   /')
done | awk 'function median(list,   v, k, j, t, c) {
        c = split(list, v, " ")
        for (k = 2; k <= c; k++)
            for (j = k; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return c % 2 ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2 }
    { sub(/\r$/, ""); print "windows.sh: " $0 }
    $2 !~ /^[0-9]+x[0-9]+$/ { next }
    $1 == "native" { floor[$2] = $3; load[$2] = $4; if (!($2 in loads)) images[++n] = $2; next }
    { loads[$2] = loads[$2] sprintf(" %.2f", $4 / load[$2])
      floors[$2] = floors[$2] sprintf(" %.2f", $3 / floor[$2]) }
    END { for (i = 1; i <= n; i++)
              printf "windows.sh: %s, Wine / native by round: Bmp::load%s (median %.2f); floor%s (median %.2f)\n",
                     images[i], loads[images[i]], median(loads[images[i]]),
                     floors[images[i]], median(floors[images[i]])
          print "windows.sh: target: Bmp::load under Wine at most 1.5 x native" }'

echo
log "left out on Windows: the memcheck session of the viewer (valgrind runs Linux programs only)"
log "left out on Windows: fuzzing (libFuzzer comes with clang; this build uses MinGW's GCC)"
log "passed"
