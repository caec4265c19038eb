#!/usr/bin/env bash
# The Windows x64 build, made on this Debian machine: installs what is missing, builds (or
# reuses) Qt for Windows, cross-builds the program, then
#   windows       writes build-windows/quillmark-<version>-windows-x64.zip
#   windows-test  runs every test program under wine (see run-tests.sh)
# Called by ../../build.sh; safe to call again, everything built is reused.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mode="${1:-windows}"
out="$root/build-windows"

# libexiv2-dev gives the exiv2 version the Linux build links, which the Windows one is built
# from; the wine run needs the Chinese UTF-8 locale (made below) and python3 for its report.
packages=(cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev libexiv2-dev
          g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev libz-mingw-w64-dev
          qt6-translations-l10n qt6-l10n-tools zip nsis)
[ "$mode" = windows-test ] && packages+=(wine wine64 fonts-wqy-microhei xvfb xauth locales python3)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests run as on a Chinese Windows, which wine takes from the Linux locale of that name.
[ "$mode" = windows-test ] && "$root/packaging/make-locale.sh" zh_CN.UTF-8

qt="$("$here/build-qt.sh" | tail -n1)"
exiv2="$("$here/build-exiv2.sh" | tail -n1)"

build="$out/build"
version="$(sed -n 's/^project(Quillmark VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [ ! -f "$build/build.ninja" ] || ! grep -qF "exiv2_DIR:PATH=$exiv2/lib/cmake/exiv2" "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -Dexiv2_DIR:PATH="$exiv2/lib/cmake/exiv2"
fi
if [ "$mode" = windows-test ]; then
    cmake --build "$build"
else
    cmake --build "$build" --target quillmark quillmark_console
fi

# The folder a user unzips (and the installer installs): the program, its console twin, its
# window and capture-time modules, the Qt, exiv2 and mingw runtime libraries, the platform and
# style plugins, the Chinese Qt translation and the command line's own (lrelease of
# qt6-l10n-tools compiles it in the build), and the licences.
gccRuntime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
runtimeDlls=(
    "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll"
    "$gccRuntime/libstdc++-6.dll" "$gccRuntime/libgcc_s_seh-1.dll"
    /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
    "$exiv2/bin/libexiv2.dll" /usr/x86_64-w64-mingw32/lib/zlib1.dll
)
stage="$out/Quillmark"
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
cp "$build/quillmark.exe" "$build/quillmark.com" "$build/quillmark-window.dll" \
    "$build/quillmark-capture.dll" "${runtimeDlls[@]}" \
    "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$build/translations/quillmark_zh_CN.qm" \
    "$stage/translations/"
find "$stage" -name "*.dll" -o -name "*.exe" -o -name "*.com" | xargs x86_64-w64-mingw32-strip --strip-unneeded

# The licences of everything the folder holds, and where the sources are (licenses\README.txt).
licences="$stage/licenses"
mkdir -p "$licences"
sourceOf() { dpkg-query -W -f='${source:Version}' "$1"; }
qtSource="$(find "$(dirname "$qt")/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
cp "$root/LICENSE" "$licences/Quillmark-GPL-3.0-or-later.txt"
cp "$qtSource/LICENSES/LGPL-3.0-only.txt" "$licences/Qt-LGPL-3.0.txt"
cp "$exiv2/COPYING" "$licences/exiv2-GPL-2.0-or-later.txt"
cp /usr/share/doc/libz-mingw-w64/copyright "$licences/zlib.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$licences/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/mingw-w64.txt"
# Where the program's source is: its project page when the build names one (QUILLMARK_HOMEPAGE).
homepage="$(sed -n 's/^QUILLMARK_HOMEPAGE:STRING=//p' "$build/CMakeCache.txt")"
source="随本程序发布，可向发布者索取"
[ -z "$homepage" ] || source="$homepage"
sed -e "s|@VERSION@|$version|g" -e "s|@SOURCE@|$source|g" \
    -e "s|@QT_VERSION@|$(sourceOf qt6-base-dev | sed 's/[+~-].*//')|g" \
    -e "s|@QT_PACKAGE@|$(sourceOf qt6-base-dev)|g" \
    -e "s|@QT_TRANSLATIONS_PACKAGE@|$(sourceOf qt6-translations-l10n)|g" \
    -e "s|@EXIV2_VERSION@|$(sourceOf libexiv2-dev | sed 's/-[^-]*$//')|g" \
    -e "s|@EXIV2_PACKAGE@|$(sourceOf libexiv2-dev)|g" \
    -e "s|@ZLIB_PACKAGE@|$(sourceOf libz-mingw-w64)|g" \
    -e "s|@GCC_PACKAGE@|$(sourceOf gcc-mingw-w64-x86-64-posix-runtime)|g" \
    -e "s|@MINGW_PACKAGE@|$(sourceOf mingw-w64-x86-64-dev)|g" \
    "$here/licenses.txt.in" | sed 's/$/\r/' >"$licences/README.txt"
! grep -n '@[A-Z_]*@' "$licences/README.txt" || { echo "licenses.txt.in: a field left unfilled" >&2; exit 1; }

# The installer, beside the zip: every file of the folder, one by one, so that the uninstaller
# removes exactly those (installer.nsi).
installer="$out/quillmark-$version-windows-x64-setup.exe"
fileList="$out/installer-files.nsh"
{
    echo '!macro FileList_Install'
    (cd "$out" && find Quillmark -type d | sort) | while read -r folder; do
        inside="${folder#Quillmark}"
        printf 'SetOutPath "$INSTDIR%s"\n' "${inside//\//\\}"
        (cd "$out" && find "$folder" -mindepth 1 -maxdepth 1 -type f | sort) | while read -r file; do
            printf 'File "%s"\n' "$file"
        done
    done
    echo '!macroend'
    echo '!macro FileList_Remove'
    (cd "$out" && find Quillmark -type f | sort) | while read -r file; do
        inside="${file#Quillmark}"
        printf 'Delete "$INSTDIR%s"\n' "${inside//\//\\}"
    done
    (cd "$out" && find Quillmark -mindepth 1 -type d | sort -r) | while read -r folder; do
        inside="${folder#Quillmark}"
        printf 'RMDir "$INSTDIR%s"\n' "${inside//\//\\}"
    done
    echo '!macroend'
} >"$fileList"
(cd "$out" && makensis -NOCD -INPUTCHARSET UTF8 -V2 \
    "-DVERSION=$version" "-DFILES=$(basename "$fileList")" "-DOUTFILE=$installer" \
    "-DICON=$root/src/ui/icons/quillmark.ico" "-DSIZE_KB=$(du -sk "$stage" | cut -f1)" \
    "$here/installer.nsi")

if [ "$mode" = windows-test ]; then
    # The test programs find Qt's Chinese translation where the program does: beside them.
    mkdir -p "$build/tests/translations"
    cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$build/tests/translations/"
    # The installer's test installs this installer and compares with this folder.
    QUILLMARK_INSTALLER="$installer" QUILLMARK_WINDOWS_FOLDER="$stage" \
        exec "$here/run-tests.sh" "$build" "$qt" "${runtimeDlls[@]}"
fi

zip="$out/quillmark-$version-windows-x64.zip"
rm -f "$zip"
(cd "$out" && zip -q -r -9 "$zip" Quillmark)
echo "$zip ($(du -h "$zip" | cut -f1))"
echo "$installer ($(du -h "$installer" | cut -f1))"
