#!/usr/bin/env bash
# Tries the Windows build under Wine on Xvfb against the loopback stand-in (its Linux build): builds the
# program for Windows pointed at the stand-in (scripts/build-windows.sh, which reuses the libraries it built
# before) and packs it as the release zip is packed, starts it from the unpacked zip, makes one search by a
# click, saves screenshots/windows-after-search.png, checks that the stand-in received the search's five posts
# in order, empties the keyword and searches again for the message box (screenshots/windows-message-box.png),
# and presses Esc: the program must end with exit code 0.
# Environment: STANDIN_PORT (default 18080).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=${STANDIN_PORT:-18080}
service=http://127.0.0.1:$port
tree=$root/build-windows
standin_build=$root/build-standin
program_build=$tree/program-standin
zip=$tree/keyword-scout-standin-win64.zip
shots=$root/screenshots
# In the window's client area: the centre of the search button 按钮1 and of the keyword box 编辑框1.
search_button=(100 164)
keyword_box=(224 128)
# The search's posts: the statistics, on an opportunity the similar and the exact keywords, then the regions
# form twice (once for the regions, once for the volumes).
expected_posts="POST /trade/wordPv_statistics.htm
POST /trade/wordPv_view.htm
POST /recomword/recomWordCache_findRecomWord.htm
POST /recomword/recomWordCache_findProvPvCache.htm
POST /recomword/recomWordCache_findProvPvCache.htm"

export WINEPREFIX=$tree/wine-prefix
export WINEDEBUG=-all
# Without Wine's .NET and HTML engines Wine does not offer to download them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
standin_pid=""
xvfb_pid=""
app_pid=""
failures=0

log() { echo "try-windows.sh: $*" >&2; }
fail() {
    log "FAILED: $*"
    failures=$((failures + 1))
}

source "$root/scripts/process-helpers.sh"

cleanup() {
    stop_process "$app_pid"
    [ -z "$xvfb_pid" ] || "$wineserver" -k 2>/dev/null || true
    stop_process "$xvfb_pid"
    stop_process "$standin_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build() {
    WITH_WINDOWS=1 "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$standin_build" -DWITH_TESTS=OFF -DWITH_STANDIN=ON -DKEYWORD_SERVICE_HOST="127.0.0.1:$port" \
        -DPUBLISHER_SITE_URL="$service" -DQQ_SERVICE_URL="$service" >"$work/configure.log" ||
        { cat "$work/configure.log" >&2; return 1; }
    nice -n 10 cmake --build "$standin_build" --target standin -j2 >&2
    "$root/scripts/build-windows.sh" --build-dir "$program_build" --zip "$zip" \
        -DKEYWORD_SERVICE_HOST="127.0.0.1:$port" -DPUBLISHER_SITE_URL="$service" -DQQ_SERVICE_URL="$service"
    unzip -q "$zip" -d "$work"
}

requests() { grep -E '^(GET|POST) ' "$work/standin.log" || true; }
posts() { requests | grep '^POST ' || true; }
post_count_is() { [ "$(posts | wc -l)" -ge "$1" ]; }

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 10 test -s "$work/display" || { cat "$work/xvfb.log" >&2; log "Xvfb did not start"; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

# A new prefix takes a minute to set up; it is kept in the build tree for the next run.
prepare_wine() {
    local started=$SECONDS
    "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
    "$wineserver" -w
    log "Wine $("$wine" --version) ready in $((SECONDS - started)) s, prefix $WINEPREFIX"
}

window_title() {
    sed -n 's/^PRODUCT_TITLE:STRING=//p' "$program_build/CMakeCache.txt"
}

find_window() {
    local deadline=$((SECONDS + 60)) window
    until window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .); do
        is_running "$app_pid" || { log "the program ended before the window \"$1\" appeared"; return 1; }
        [ "$SECONDS" -lt "$deadline" ] || { log "the window \"$1\" did not appear within 60 s"; return 1; }
        sleep 0.2
    done
    echo "$window"
}

# The screen cut to window $1, so that a message box over it is caught too.
screenshot() {
    local WINDOW WIDTH HEIGHT X Y SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    mkdir -p "$shots"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    log "screenshot $2"
}

click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

run_program() {
    local exe
    exe=$(find "$work" -name keyword_scout.exe | head -n 1)
    log "starting $exe under Wine"
    (cd "$(dirname "$exe")" && exec "$wine" "$exe") >"$work/program.log" 2>&1 &
    app_pid=$!
    local window
    window=$(find_window "$(window_title)") || exit 1

    # The header task: the latest-software page and the two QQ status pictures.
    if wait_for 30 eval '[ "$(requests | grep -c "^GET /pa")" -ge 2 ] && requests | grep -q "^GET /plugin.php"'; then
        log "header task: $(requests | grep '^GET' | tr '\n' ' ')"
    else
        fail "the header task did not fetch its page and pictures within 30 s: $(requests | tr '\n' ' ')"
    fi
    sleep 1 # the header draws what it fetched

    click "$window" "${search_button[@]}"
    wait_for 30 post_count_is 5 || fail "the stand-in received $(posts | wc -l) posts within 30 s, not 5"
    sleep 1 # the window draws the lists
    screenshot "$window" "$shots/windows-after-search.png"
    if [ "$(posts)" = "$expected_posts" ]; then
        log "the stand-in received the five posts in order"
    else
        fail "the posts differ from the expected ones:"
        diff <(echo "$expected_posts") <(posts) >&2 || true
    fi

    click "$window" "${keyword_box[@]}"
    xdotool key --clearmodifiers ctrl+a BackSpace
    click "$window" "${search_button[@]}"
    local box
    if box=$(find_window "信息："); then
        sleep 0.5 # the box draws its text
        screenshot "$window" "$shots/windows-message-box.png"
        xdotool windowfocus --sync "$box" key Return
        wait_for 10 eval '! xdotool search --onlyvisible --name "^信息：\$" >/dev/null' ||
            fail "the message box did not close on Enter"
    else
        fail "no message box for an empty keyword"
    fi
    [ "$(posts | wc -l)" -eq 5 ] || fail "the empty keyword was posted"

    xdotool windowfocus --sync "$window" key Escape
    if wait_for 15 eval "! is_running $app_pid"; then
        local status=0
        wait "$app_pid" || status=$?
        app_pid=""
        if [ "$status" -eq 0 ]; then
            log "Esc ended the program with exit code 0"
        else
            fail "Esc ended the program with exit code $status"
        fi
    else
        fail "the window did not close on Esc"
    fi
}

build
start_standin "$standin_build/tools/standin" "$port" "$work/standin.log"
start_xvfb
prepare_wine
run_program
if [ "$failures" -ne 0 ]; then
    log "$failures check(s) failed; the program's output under Wine:"
    cat "$work/program.log" >&2
    exit 1
fi
log "all checks passed"
