#!/usr/bin/env bash
# Builds Qt 6 for Windows x64 once, from Debian's own qt6-base source package, with mingw-w64,
# and prints the installed prefix on its last line. The sources, the build and the prefix live
# in a cache outside the work tree; a finished prefix is reused without building anything.
#
# The version is the one of the installed Linux Qt, whose tools (moc, rcc, uic) the cross build
# runs through QT_HOST_PATH. The source package is fetched by debian-source.sh (through
# cached-build.sh, the cache both Windows builds share), which leaves the
# system's own apt state as it was.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/cached-build.sh"
cachedBuild qt6 "qt for windows" qt6-base-dev qt6-base

# --- configure -----------------------------------------------------------------------------
if [ ! -f "$buildDir/build.ninja" ]; then
    say "configuring (only Core, Gui, Widgets and Test; windows, offscreen and windowsvista plugins)"
    # Debian's tarball has the wintab sources stripped, so tablet events stay off; OpenGL stays
    # on because the windows platform plugin does not build without it in this version.
    cmake -S "$srcDir" -B "$buildDir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake" \
        -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF \
        -DQT_BUILD_TESTS=OFF \
        -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_tabletevent=OFF \
        -DFEATURE_sql=OFF \
        -DFEATURE_network=OFF \
        -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF \
        -DFEATURE_concurrent=OFF \
        -DFEATURE_xml=OFF \
        -DFEATURE_testlib=ON \
        -DFEATURE_widgets=ON \
        >"$cache/configure.log" 2>&1 || stepFailed configure
    say "configured ($((SECONDS - started)) s)"
fi

# --- build ---------------------------------------------------------------------------------
# Ninja prints a line per step; show one in every few hundred, with the share done and the
# time so far, so a slow machine says where the time goes. The whole log stays in the cache.
say "building with $jobs jobs (the whole log is $cache/build.log)"
set +e
cmake --build "$buildDir" --parallel "$jobs" 2>&1 | tee "$cache/build.log" | awk -v start="$SECONDS" '
    match($0, /^\[([0-9]+)\/([0-9]+)\]/) {
        split(substr($0, 2, RLENGTH - 2), step, "/")
        if (step[1] % 250 == 0 || step[1] == step[2]) {
            printf "[qt for windows] %d of %d steps (%d%%)\n", step[1], step[2], 100 * step[1] / step[2]
            fflush()
        }
    }' >&2
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || stepFailed build
say "built ($((SECONDS - started)) s)"

installPrefix
finishPrefix
