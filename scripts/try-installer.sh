#!/usr/bin/env bash
# Tries the installer's own logic under Wine without the program: two versions of a small stand-in payload (a
# MinGW .exe that just exits, a few DLLs, plugin folders; the first version has a DLL and a plugin folder that the
# second has dropped) are made into installers by build-windows.sh's own installer step, then, in a throwaway Wine
# prefix, silently:
#   - a first install leaves the daily task off and remembers that; /DAILYTASK=1 chooses it;
#   - an upgrade to the second version without options keeps the task chosen (the value in the Uninstall key,
#     which only the task's section writes as 1), and one with /DAILYTASK=0 turns it off, which the next upgrade
#     keeps;
#   - a foreign DLL put into the install folder and one put into a plugin folder survive every upgrade and the
#     uninstall, while the files the first version had and the second has not are gone after the upgrade;
#   - the uninstall removes the package's files, its plugin folders and the Uninstall key, keeps the foreign
#     files (and the folder holding them) and the history in %APPDATA%\keyword_scout.
# Wine has no Task Scheduler service: the task itself is not checked, the installer's choice is. About 30 s.
# Needs what `WITH_WINDOWS=1 scripts/install-deps.sh` installs (MinGW, NSIS, Wine).
# Usage: scripts/try-installer.sh [--keep] (--keep leaves the work folder, with the prefix, for a look)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
keep=0
[ "${1:-}" = "--keep" ] && keep=1
work=$(mktemp -d /tmp/try-installer.XXXXXX)
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export HOME=$work/home
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KeywordScout'
# The folder the installer installs to by default, as installer.nsi names it.
folder_name=$("$root/scripts/check-install-folder.sh" --name)
failures=0

log() { echo "try-installer.sh: $*" >&2; }
fail() {
    log "FAILED: $*"
    failures=$((failures + 1))
}

source "$root/scripts/installer-helpers.sh"

cleanup() {
    "$wineserver" -k 2>/dev/null || true
    if [ "$keep" = 1 ]; then
        log "kept $work"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Version $1 ($2 = 1 for the first one, with the files the second drops) as build-windows.sh leaves a program
# build before its installer step: the packed folder and the installer's settings.
make_version() {
    local build=$work/build-$1 payload
    payload=$build/pack/keyword-scout-win64
    mkdir -p "$payload/platforms" "$payload/styles" "$build/desktop"
    cp "$work/keyword_scout.exe" "$payload/"
    cp "$work/dummy.dll" "$payload/Qt6Core.dll"
    cp "$work/dummy.dll" "$payload/platforms/qwindows.dll"
    cp "$work/dummy.dll" "$payload/styles/qwindowsvistastyle.dll"
    printf '[Paths]\nPrefix = .\n' >"$payload/qt.conf"
    if [ "$2" = 1 ]; then
        cp "$work/dummy.dll" "$payload/dropped.dll"
        mkdir -p "$payload/imageformats"
        cp "$work/dummy.dll" "$payload/imageformats/qico.dll"
    fi
    cat >"$build/desktop/installer_settings.nsh" <<EOF
!define PRODUCT_TITLE "关键字试装"
!define PRODUCT_VERSION "$1"
!define PRODUCT_VERSION_4 "$1.0"
!define PUBLISHER "试装"
!define PUBLISHER_SITE "http://127.0.0.1/"
!define PROGRAM_ICON "/usr/share/nsis/Contrib/Graphics/Icons/modern-install.ico"
EOF
    "$root/scripts/build-windows.sh" --only installer --build-dir "$build" --zip "$work/keyword-scout-win64.zip" \
        --installer "$work/setup-$1.exe" 2>"$work/build-$1.log" || { cat "$work/build-$1.log" >&2; exit 1; }
}

# Runs Windows program $1 with the other arguments and waits for every process it started (an uninstaller
# copies itself elsewhere and runs from there); returns the program's exit code.
run_to_end() {
    local status=0
    "$wine" "$@" >>"$work/wine.log" 2>&1 || status=$?
    "$wineserver" -w
    return "$status"
}

install() {
    local status=0
    run_to_end "$@" || status=$?
    [ "$status" -eq 0 ] || fail "$* ended with exit code $status"
}

# The files under the install folder, one relative path a line.
installed_files() {
    (cd "$install_folder" 2>/dev/null && find . -mindepth 1 \( -type f -o -type d \) -printf '%P\n' | LC_ALL=C sort)
}

expect_files() {
    local expected
    expected=$(printf '%s\n' "${@:2}" | LC_ALL=C sort)
    if [ "$(installed_files)" = "$expected" ]; then
        log "$1: the install folder holds $(echo "$expected" | tr '\n' ' ')"
    else
        fail "$1: the install folder differs (< expected, > found):"
        diff <(echo "$expected") <(installed_files) >&2 || true
    fi
}

log "making a payload and two installers"
mkdir -p "$HOME"
printf 'int main(void) { return 0; }\n' >"$work/exit.c"
x86_64-w64-mingw32-gcc -O2 -s -o "$work/keyword_scout.exe" "$work/exit.c"
printf 'int dummy(void) { return 0; }\n' >"$work/dummy.c"
x86_64-w64-mingw32-gcc -O2 -s -shared -o "$work/dummy.dll" "$work/dummy.c"
make_version 1.0.0 1
make_version 1.1.0 0

"$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
"$wineserver" -w
profile=$WINEPREFIX/drive_c/users/$(id -un)
install_folder=$profile/AppData/Local/Programs/$folder_name
history_file=$profile/AppData/Roaming/keyword_scout/history.sqlite
log "Wine prefix ready: $WINEPREFIX; installing into $install_folder"

package_1=(keyword_scout.exe Qt6Core.dll qt.conf platforms platforms/qwindows.dll styles
    styles/qwindowsvistastyle.dll dropped.dll imageformats imageformats/qico.dll uninstall.exe)
package_2=(keyword_scout.exe Qt6Core.dll qt.conf platforms platforms/qwindows.dll styles
    styles/qwindowsvistastyle.dll uninstall.exe)
foreign=(foreign.dll platforms/foreign.dll)

install "$work/setup-1.0.0.exe" /S
expect_files "first install" "${package_1[@]}"
expect_daily_task 0x0 "first install, silent, without options"
mkdir -p "$(dirname "$history_file")"
echo history >"$history_file"
for file in "${foreign[@]}"; do
    echo foreign >"$install_folder/$file"
done

install "$work/setup-1.0.0.exe" /S /DAILYTASK=1
expect_daily_task 0x1 "installed again with /DAILYTASK=1"
expect_files "installed again" "${package_1[@]}" "${foreign[@]}"

install "$work/setup-1.1.0.exe" /S
expect_daily_task 0x1 "upgrade, silent, without options"
expect_files "upgrade (the first version's uninstaller took what the second dropped)" "${package_2[@]}" \
    "${foreign[@]}"
"$wine" reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | grep -q '1\.1\.0' ||
    fail "the Uninstall key does not name version 1.1.0"

install "$work/setup-1.1.0.exe" /S /DAILYTASK=0
expect_daily_task 0x0 "installed again with /DAILYTASK=0"
install "$work/setup-1.1.0.exe" /S
expect_daily_task 0x0 "installed again, silent, without options"

status=0
run_to_end "$install_folder/uninstall.exe" /S || status=$?
[ "$status" -eq 0 ] || fail "the uninstaller ended with exit code $status"
expect_files "uninstall" "${foreign[@]}" platforms
! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Uninstall key is left"
[ -f "$history_file" ] || fail "the uninstaller removed the history file"

if [ "$failures" -ne 0 ]; then
    log "$failures check(s) failed"
    exit 1
fi
log "all checks passed"
