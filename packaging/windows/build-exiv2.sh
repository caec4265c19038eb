#!/usr/bin/env bash
# Builds exiv2 for Windows x64 once, from Debian's own exiv2 source package (the version the
# Linux build links), with mingw-w64, and prints the installed prefix on its last line. Like Qt,
# the sources, the build and the prefix live in a cache outside the work tree, and a finished
# prefix is reused without building anything.
#
# Only what reading capture dates needs: no XMP (its SDK is most of the build), no translations,
# no network input, no samples; PNG (with the zlib Debian has for mingw), BMFF (HEIF, CR3) and
# video (MP4, MOV) on, and wide-character paths, so a Chinese name outside the ANSI code page
# opens too. The exiv2 command is built as well: the wine test run reads a photo with it.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/cached-build.sh"
cachedBuild exiv2 "exiv2 for windows" libexiv2-dev exiv2

if [ ! -f "$buildDir/build.ninja" ]; then
    say "configuring"
    cmake -S "$srcDir" -B "$buildDir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=ON \
        -DEXIV2_ENABLE_XMP=OFF \
        -DEXIV2_ENABLE_NLS=OFF \
        -DEXIV2_ENABLE_PNG=ON \
        -DEXIV2_ENABLE_BMFF=ON \
        -DEXIV2_ENABLE_VIDEO=ON \
        -DEXIV2_ENABLE_WIN_UNICODE=ON \
        -DEXIV2_ENABLE_WEBREADY=OFF \
        -DEXIV2_ENABLE_CURL=OFF \
        -DEXIV2_ENABLE_SSH=OFF \
        -DEXIV2_ENABLE_PRINTUCS2=ON \
        -DEXIV2_ENABLE_LENSDATA=ON \
        -DEXIV2_BUILD_SAMPLES=OFF \
        -DEXIV2_BUILD_EXIV2_COMMAND=ON \
        -DEXIV2_BUILD_UNIT_TESTS=OFF \
        -DEXIV2_BUILD_DOC=OFF \
        >"$cache/configure.log" 2>&1 || {
        rm -rf "$buildDir"
        stepFailed configure
    }
fi

say "building with $jobs jobs (the whole log is $cache/build.log)"
cmake --build "$buildDir" --parallel "$jobs" >"$cache/build.log" 2>&1 || stepFailed build
installPrefix
# Its licence, for the folder that ships it.
cp "$srcDir/COPYING" "$prefix/COPYING"
finishPrefix
