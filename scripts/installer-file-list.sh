#!/usr/bin/env bash
# Writes the NSIS macro REMOVE_PAYLOAD_FILES for windows/installer.nsi: one Delete for every file of the packed
# folder $1 and one RMDir (never /r) for every folder in it, deepest first, all under $INSTDIR. The uninstaller
# removes exactly what the installer brought, so a folder the user chose keeps whatever else it holds.
# Usage: scripts/installer-file-list.sh PACKED_FOLDER OUTPUT.nsh
set -euo pipefail

payload=$1
output=$2
[ -d "$payload" ] || { echo "installer-file-list.sh: no folder $payload" >&2; exit 1; }

# A path of the folder as NSIS reads it inside double quotes: backslashes, and $ doubled.
nsis_path() {
    local path=${1//\//\\}
    printf '%s' "${path//\$/\$\$}"
}

{
    echo "; Made by scripts/installer-file-list.sh from the packed folder; do not edit."
    echo "!macro REMOVE_PAYLOAD_FILES"
    (cd "$payload" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort) |
        while IFS= read -r file; do
            printf '    Delete "$INSTDIR\\%s"\n' "$(nsis_path "$file")"
        done
    # In reverse order a folder comes after everything inside it.
    (cd "$payload" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) |
        while IFS= read -r folder; do
            printf '    RMDir "$INSTDIR\\%s"\n' "$(nsis_path "$folder")"
        done
    echo "!macroend"
} >"$output.tmp"
mv "$output.tmp" "$output"
