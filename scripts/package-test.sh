#!/usr/bin/env bash
# Builds the Debian package with the linux-release preset, checks it with lintian, installs it with dpkg,
# starts the installed program under Xvfb until its window shows, and removes the package again, checking
# that nothing of it is left. Needs root (asks for sudo otherwise); the package must not be installed before.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
package_name=keyword-scout
build=$root/build-linux-release
work=$(mktemp -d)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
installed=0
xvfb_pid=""
app_pid=""

log() { echo "package-test.sh: $*" >&2; }

source "$root/scripts/process-helpers.sh"
source "$root/scripts/window-helpers.sh"

cleanup() {
    stop_process "$app_pid"
    stop_process "$xvfb_pid"
    [ "$installed" = 1 ] && $sudo dpkg --purge "$package_name" >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build_package() {
    "$root/scripts/install-deps.sh"
    (cd "$root" && cmake --preset linux-release >/dev/null && cmake --build --preset linux-release >/dev/null)
    rm -f "$build"/*.deb
    (cd "$root" && cpack --preset linux-release >/dev/null)
    deb=$(ls "$build"/"$package_name"_*.deb)
    log "built $deb"
}

lint_package() {
    lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; log "lintian found errors"; exit 1; }
    log "lintian: no errors$(grep -c '^W:' "$work/lintian.log" | sed 's/^/, warnings: /')"
}

install_package() {
    if dpkg-query -W -f='${Status}' "$package_name" 2>/dev/null | grep -q "install ok installed"; then
        log "$package_name is installed already; remove it first"
        exit 1
    fi
    installed=1
    $sudo dpkg -i "$deb" >/dev/null
    dpkg -L "$package_name" >"$work/files"
    for file in /usr/bin/keyword_scout /usr/share/applications/cn.varnholt.KeywordScout.desktop \
        /usr/share/metainfo/cn.varnholt.KeywordScout.metainfo.xml \
        /usr/share/icons/hicolor/scalable/apps/cn.varnholt.KeywordScout.svg \
        /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/cn.varnholt.KeywordScout.png; do
        [ -e "$file" ] || { log "the package did not install $file"; exit 1; }
    done
    log "installed $(wc -l <"$work/files") paths"
}

app_window() {
    xdotool search --onlyvisible --class '^keyword_scout$' 2>/dev/null | head -n 1 | grep .
}

start_installed_program() {
    start_xvfb
    # A clean environment, as a launcher gives it: the program finds its plugins and fonts on its own.
    env -i HOME="$work" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work" PATH=/usr/bin:/bin \
        /usr/bin/keyword_scout >"$work/app.log" 2>&1 &
    app_pid=$!
    local window
    window=$(wait_for 30 app_window >/dev/null && app_window) || { cat "$work/app.log" >&2; log "no window within 30 s"; exit 1; }
    local icon
    icon=$(xprop -id "$window" _NET_WM_ICON)
    grep -q "Icon (16 x 16)" <<<"$icon" || { log "the window has no icon"; exit 1; }
    log "window '$(xdotool getwindowname "$window")', $(xdotool getwindowgeometry "$window" | grep Geometry | xargs)"
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
    wait_for 10 eval "! is_running $app_pid" || { log "the window did not close on Esc"; exit 1; }
    app_pid=""
}

remove_package() {
    $sudo dpkg --purge "$package_name" >/dev/null
    installed=0
    while read -r path; do
        [ -d "$path" ] && continue
        [ ! -e "$path" ] || { log "$path is left after removal"; exit 1; }
    done <"$work/files"
    log "removed cleanly"
}

build_package
lint_package
install_package
start_installed_program
remove_package
