#!/usr/bin/env bash
# Makes the locale NAME (zh_CN.GBK, zh_CN.UTF-8) when the system lacks it, from its language and
# character set, for the tests that run under it. Usage: make-locale.sh NAME (needs package
# "locales").
set -euo pipefail
name="$1"
language="${name%%.*}"
charset="${name#*.}"
# locale -a writes "zh_CN.gbk" and "zh_CN.utf8" for these.
listed="$language.$(printf '%s' "$charset" | tr 'A-Z' 'a-z' | tr -d -- '-')"
if ! locale -a 2>/dev/null | grep -qix -- "$listed"; then
    echo "Generating the $name locale"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" localedef -i "$language" -f "$charset" "$name"
fi
