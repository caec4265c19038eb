#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds incrementally, then starts the window (run), runs
# every test (test) or makes the Debian package build/quillmark_VERSION_ARCH.deb (package). Safe to call again: installed packages and a built tree are reused.
set -euo pipefail
cd "$(dirname "$0")"

# The Windows build has its own tools and folder (build-windows/).
case "${1:-}" in
    windows | windows-test) exec packaging/windows/build.sh "$1" ;;
esac

# The last lines: the validators of the installed files, the package's library dependencies
# (dpkg-shlibdeps), its checks (lintian, hardening-check from devscripts) and the clones it is
# made from twice (git), and the icon drawing's check; locales, for the tests under zh_CN.GBK.
# libexiv2-dev reads the photos' capture times; qt6-l10n-tools' lrelease compiles the command
# line's translation; libicu-dev names ICU's library, which the executable lists ahead of Qt
# (src/CMakeLists.txt says why).
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-wqy-microhei qt6-translations-l10n
          libexiv2-dev qt6-l10n-tools libicu-dev
          desktop-file-utils appstream dpkg-dev lintian devscripts git
          python3 locales)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The command-line tests run the program under the Chinese GBK and UTF-8 locales as well.
packaging/make-locale.sh zh_CN.GBK
packaging/make-locale.sh zh_CN.UTF-8

# The package is built apart, in build-package/, with Debian's flags; it lands in build/.
mode=${1:-run}
[ "$mode" != package ] || exec dist/debian/make-package.sh build

# sanitized-test builds apart, in build-asan/. QUILLMARK_WERROR=ON (as CI sets it) makes
# warnings errors; the setting stays in that build folder until set otherwise.
dir=build
options=()
[ "$mode" != sanitized-test ] || { dir=build-asan; options+=(-DQUILLMARK_SANITIZE=ON); }
[ -z "${QUILLMARK_WERROR:-}" ] || options+=("-DQUILLMARK_WERROR=$QUILLMARK_WERROR")
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
elif ((${#options[@]})); then
    cmake -S . -B "$dir" "${options[@]}" >/dev/null
fi
cmake --build "$dir"

case "$mode" in
    run) exec ./build/quillmark ;;
    test) cd build && exec ctest --output-on-failure -j "$(nproc)" ;;
    sanitized-test)
        # Every finding ends the test program with an error; leaks are findings too.
        export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
        export UBSAN_OPTIONS=print_stacktrace=1
        cd build-asan && exec ctest --output-on-failure -j "$(nproc)" ;;
    *) echo "usage: $0 [run|test|sanitized-test|package|windows|windows-test]" >&2; exit 2 ;;
esac
