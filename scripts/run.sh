#!/usr/bin/env bash
# Builds the program against the loopback stand-in of the outside services and opens its window.
# With a display: the window opens there; closing it stops the stand-in.
# Without one: the window runs under Xvfb, one search is made, a screenshot is saved and its path printed.
# Environment: STANDIN_PORT (default 18080); QT_SCALE_FACTOR (default 1) and XVFB_SCREEN (default 1280x1024x24)
# for a screenshot of a high-DPI screen, e.g. QT_SCALE_FACTOR=2 XVFB_SCREEN=2560x1600x24.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=${STANDIN_PORT:-18080}
build=$root/build-standin
service=http://127.0.0.1:$port
screenshot=$root/screenshots/after-search.png
# Centre of the search button 按钮1 in the window's client area.
search_button_x=100
search_button_y=164
scale=${QT_SCALE_FACTOR:-1}
xvfb_screen=${XVFB_SCREEN:-1280x1024x24}

work=$(mktemp -d)
standin_pid=""
xvfb_pid=""
app_pid=""

log() { echo "run.sh: $*" >&2; }

source "$root/scripts/process-helpers.sh"
source "$root/scripts/window-helpers.sh"

cleanup() {
    stop_process "$app_pid"
    stop_process "$xvfb_pid"
    stop_process "$standin_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build_program() {
    "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$build" -DWITH_TESTS=OFF -DWITH_STANDIN=ON \
        -DKEYWORD_SERVICE_HOST="127.0.0.1:$port" \
        -DPUBLISHER_SITE_URL="$service" \
        -DQQ_SERVICE_URL="$service" >"$work/configure.log" ||
        { cat "$work/configure.log" >&2; return 1; }
    cmake --build "$build" --target standin keyword_scout -j"$(nproc)" >&2
}

display_is_usable() {
    [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1
}

# A place in the window's logical pixels as X11 sees it, in device pixels.
device_pixels() {
    awk -v logical="$1" -v scale="$scale" 'BEGIN { printf "%d", logical * scale + 0.5 }'
}

search_and_screenshot() {
    "$build/src/app/keyword_scout" &
    app_pid=$!
    local window
    window=$(find_window "$(window_title "$build")") || exit 1
    sleep 3 # the header task downloads the latest-software page and the QQ pictures
    xdotool mousemove --sync --window "$window" "$(device_pixels $search_button_x)" \
        "$(device_pixels $search_button_y)" click 1
    sleep 2 # the search's five requests to the stand-in
    screenshot "$window" "$screenshot"
    echo "$screenshot"
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
    if wait_for 5 eval "! is_running $app_pid"; then
        local status=0
        wait "$app_pid" || status=$?
        app_pid=""
        [ "$status" -eq 0 ] || log "the program ended with exit code $status"
    else
        log "the window did not close on Esc; stopping it"
    fi
}

build_program
start_standin "$build/tools/standin" "$port" "$work/standin.log"
log "stand-in $(cat "$work/standin.log")"
if display_is_usable; then
    "$build/src/app/keyword_scout"
else
    start_xvfb "$xvfb_screen"
    log "Xvfb on display $DISPLAY"
    search_and_screenshot
fi
