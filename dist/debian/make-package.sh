#!/usr/bin/env bash
# Makes the Debian package of this source tree into OUT (made if missing) and prints its path:
# built apart in the tree's build-package/ with Debian's hardening flags (dpkg-buildflags,
# every feature), and reproducible: every file time is the commit's time (SOURCE_DATE_EPOCH)
# and no path of the tree's folder is kept, so two clones of one commit, in any two folders,
# make the same package byte for byte.
set -euo pipefail
out=${1:?usage: $0 OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/../.."

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

# Every hardening feature (bindnow included). This folder is "." in the debugging data and the
# file names the program keeps: dpkg-buildflags' own -ffile-prefix-map is left out for one
# quoted for the shell the build runs its commands in, which holds where the folder's path
# holds a blank.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath"
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) -ffile-prefix-map=$(printf %q "$PWD")=."
ldflags=$(dpkg-buildflags --get LDFLAGS)

# Always a fresh build: what an earlier build made (the resources carry the file times of the
# SOURCE_DATE_EPOCH it had) would be kept otherwise.
build=build-package
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >&2
cmake --build "$build" >&2
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/quillmark_*.deb
