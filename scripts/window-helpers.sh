# Sourced, after process-helpers.sh, by the scripts that show the program's window on Xvfb and look at it
# (run.sh, package-test.sh, try-windows.sh). They keep their temporary files in $work.

# Starts Xvfb with screen $1 (default 1280x1024x24), sets xvfb_pid and exports DISPLAY. Xvfb picks a free
# display itself and writes its number to descriptor 3.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for 10 test -s "$work/display" ||
        { cat "$work/xvfb.log" >&2; echo "${0##*/}: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

# The main window's title, as the build in folder $1 was configured.
window_title() {
    sed -n 's/^PRODUCT_TITLE:STRING=//p' "$1/CMakeCache.txt"
}

# Prints the visible window titled exactly $1 once it shows; fails when the process $app_pid ends first or
# after 60 s.
find_window() {
    local deadline=$((SECONDS + 60)) window problem=""
    until window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .); do
        is_running "$app_pid" || problem="the program ended before the window \"$1\" appeared"
        [ "$SECONDS" -lt "$deadline" ] || problem="the window \"$1\" did not appear within 60 s"
        [ -z "$problem" ] || { echo "${0##*/}: $problem" >&2; return 1; }
        sleep 0.2
    done
    echo "$window"
}

# Saves the screen cut to window $1 as $2, so that a message box over the window is caught too.
screenshot() {
    local WINDOW WIDTH HEIGHT X Y SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    mkdir -p "$(dirname "$2")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
