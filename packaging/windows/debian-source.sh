#!/usr/bin/env bash
# Fetches and unpacks Debian's source package PACKAGE=VERSION (its patches applied) into DEST,
# using the system's own Debian entries as deb-src in a private list, with private apt lists, so
# the system's apt state is left as it was. Usage: debian-source.sh PACKAGE VERSION DEST
# Prints the unpacked source folder on its last line.
set -euo pipefail
package="$1"
version="$2"
dest="$3"

apt="$dest/.apt"
rm -rf "$dest"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
done
: >"$apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -e 's/^deb /deb-src /p' "$f" >>"$apt/sources.list"
done
aptOptions=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache::Archives=$apt/archives"
    -o "Dir::Cache::pkgcache="
    -o "Dir::Cache::srcpkgcache="
    -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root"
)
apt-get "${aptOptions[@]}" -qq update
(cd "$dest" && apt-get "${aptOptions[@]}" -qq source "$package=$version")
rm -rf "$apt"
source="$(find "$dest" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)"
[ -n "$source" ] || { echo "the $package source package did not unpack" >&2; exit 1; }
touch "$dest/.unpacked"
echo "$source"
