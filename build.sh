#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds incrementally, then starts the window (run) or
# runs every test (test). Safe to call again: installed packages and a built tree are reused.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-wqy-microhei)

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

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

case "${1:-run}" in
    run) exec ./build/quillmark ;;
    test) cd build && exec ctest --output-on-failure -j "$(nproc)" ;;
    *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
