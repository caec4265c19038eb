# Sourced by build-qt.sh and build-exiv2.sh: the cache outside the work tree in which a Windows
# build of one of Debian's source packages lives (its sources, its build and the prefix it
# installs into), reused whole once finished. The sourcing script sets here (its own folder).

say() { printf '[%s] %s\n' "$sayLabel" "$*" >&2; }

# cachedBuild NAME LABEL DEVPACKAGE SOURCEPACKAGE: the cache NAME-mingw-VERSION, VERSION the
# installed DEVPACKAGE's (the Linux build links that one). Sets version, cache, prefix, jobs
# (CMAKE_BUILD_PARALLEL_LEVEL, else every core), started, buildDir and srcDir (SOURCEPACKAGE
# fetched by debian-source.sh unless unpacked already), and say's LABEL. A prefix finished
# before is printed on the last line and the script ends there, building nothing.
cachedBuild() {
    local name="$1" devPackage="$3" sourcePackage="$4"
    sayLabel="$2"
    version="$(dpkg-query -W -f='${Version}' "$devPackage")"
    local cacheRoot="${QUILLMARK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark}"
    cache="$cacheRoot/$name-mingw-${version//[^A-Za-z0-9.+-]/_}"
    prefix="$cache/prefix"
    buildDir="$cache/build"
    jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    if [ -f "$prefix/.complete" ]; then
        say "reusing $prefix"
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$cache"
    started=$SECONDS
    srcDir="$(find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$sourcePackage-*" 2>/dev/null | head -n1 || true)"
    if [ -z "$srcDir" ] || [ ! -f "$cache/src/.unpacked" ]; then
        say "fetching the $sourcePackage $version source package"
        srcDir="$("$here/debian-source.sh" "$sourcePackage" "$version" "$cache/src" | tail -n1)"
        say "sources in $srcDir ($((SECONDS - started)) s)"
    fi
    # The toolchain file is copied into the cache: the installed package files name it by
    # path, and the prefix must keep working when a work tree moves or goes away.
    mkdir -p "$prefix"
    cp "$here/mingw-w64-x86_64.cmake" "$cache/mingw-w64-x86_64.cmake"
}

# A step (configure, build, install) that failed: the end of its log, $cache/STEP.log, on
# standard error (a build's error lines, which say more than its end), then the script ends.
stepFailed() {
    local log="$cache/$1.log"
    if [ "$1" != build ] || ! grep -n -m 20 -E 'error|FAILED' "$log" >&2; then
        tail -n 40 "$log" >&2
    fi
    say "$1 failed; the whole log is $log"
    exit 1
}

# Installs the build into the prefix.
installPrefix() {
    cmake --install "$buildDir" >"$cache/install.log" 2>&1 || stepFailed install
}

# Marks the prefix finished and prints it on the last line.
finishPrefix() {
    touch "$prefix/.complete"
    say "installed in $prefix ($((SECONDS - started)) s in all)"
    echo "$prefix"
}
