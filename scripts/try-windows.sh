#!/usr/bin/env bash
# Tries the Windows build as a user gets it, under Wine on Xvfb against the loopback stand-in (its Linux build).
# Builds the program for Windows pointed at the stand-in with its zip and installer (scripts/build-windows.sh,
# which reuses the libraries it built before), then:
#   - opens the installer's pages and saves the components page (screenshots/windows-installer.png);
#   - installs it silently (setup.exe /S) and checks the installed files against the zip, friso's lexicons, the
#     shortcuts, the Uninstall key (`wine64 reg query`) and the version information of the installed .exe;
#   - starts the installed program from its install folder, checks the window's icon, makes one search by a click
#     (the stand-in's pages are GBK), checks the five posts in order and saves screenshots/windows-after-search.png;
#   - runs the installer while the program runs: silently it must give up and leave the files alone, otherwise
#     ask for the program to be closed (screenshots/windows-installer-program-running.png);
#   - opens the search's trend from the results' context menu: the history dialog with its chart
#     (screenshots/windows-history.png), from it 趋势对比 and 需求图谱 (screenshots/windows-comparison.png,
#     windows-keyword-graph.png); then the search's demand map from the same menu
#     (screenshots/windows-demand-map.png);
#   - empties the keyword and searches again for the message box (screenshots/windows-message-box.png), and
#     presses Esc: the program must end with exit code 0, and its history file must hold the search;
#   - runs the installed program's command line: --version (its output captured), --collect of a keyword file to
#     --out (the CSV, then an Excel workbook, read back from Linux), then --watch and --watched (the history file
#     read back), and --compare of two keywords to a PNG (screenshots/windows-compare-command-line.png);
#   - checks the PE subsystem of the window's program (GUI) and of the command line's keyword_scout.com (console),
#     and runs `keyword_scout --collect` by its bare name from `cmd /c` in the install folder: exit code 5 with the
#     stand-in stopped, 0 with it answering (done after the checks that count the stand-in's requests);
#   - starts a PostgreSQL 15 server on 127.0.0.1 (TLS with a certificate made for the run, passwords), puts the
#     password in the Windows user's pgpass.conf and records a --collect run there with --history-server over TLS:
#     the searches read back with psql, under the Windows user's name;
#   - puts a DLL of the user's own into the install folder and one into a plugin folder, installs again choosing
#     the daily task (/S /DAILYTASK=1), then again silently without options: the choice must be remembered in the
#     Uninstall key (Wine has no Task Scheduler, so the task itself is not checked) and the foreign DLLs kept;
#   - uninstalls silently: the program's files, the lexicons' folder, shortcuts and key must be gone, the foreign
#     DLLs and the history file still there.
# Environment: STANDIN_PORT (default 18080).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
port=${STANDIN_PORT:-18080}
service=http://127.0.0.1:$port
tree=$root/build-windows
standin_build=$root/build-standin
program_build=$tree/program-standin
zip=$tree/keyword-scout-standin-win64.zip
setup=$tree/keyword-scout-standin-setup.exe
shots=$root/screenshots
keyword=创业
# In the window's client area: the centre of the search button 按钮1 and of the keyword box 编辑框1, and a place
# on the first row of the results view 超级列表框1.
search_button=(100 164)
keyword_box=(224 128)
first_result=(60 228)
# In the history dialog: 趋势对比… and 需求图谱… in its row of buttons.
comparison_button=(210 636)
graph_button=(291 636)
# The search's posts: the statistics, on an opportunity the similar and the exact keywords, then the regions
# form twice (once for the regions, once for the volumes).
expected_posts="POST /trade/wordPv_statistics.htm
POST /trade/wordPv_view.htm
POST /recomword/recomWordCache_findRecomWord.htm
POST /recomword/recomWordCache_findProvPvCache.htm
POST /recomword/recomWordCache_findProvPvCache.htm"

export WINEPREFIX=$tree/wine-prefix
export WINEDEBUG=-all
# Without Wine's .NET and HTML engines Wine does not offer to download them; without its menu builder the
# shortcuts stay inside the prefix instead of becoming launchers on the build machine.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
user=$(id -un)
profile=$WINEPREFIX/drive_c/users/$user
install_folder=$profile/AppData/Local/Programs/$("$root/scripts/check-install-folder.sh" --name)
start_menu=$profile/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
history_file=$profile/AppData/Local/keyword_scout/history.sqlite
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KeywordScout'
foreign_files=(foreign.dll platforms/foreign.dll)

work=$(mktemp -d)
standin_pid=""
xvfb_pid=""
postgres_data=""
app_pid=""
window=""
failures=0

log() { echo "try-windows.sh: $*" >&2; }
fail() {
    log "FAILED: $*"
    failures=$((failures + 1))
}

source "$root/scripts/process-helpers.sh"
source "$root/scripts/window-helpers.sh"
source "$root/scripts/installer-helpers.sh"

cleanup() {
    [ -z "$postgres_data" ] || as_postgres "$pg_bin/pg_ctl" stop -D "$postgres_data" -m immediate >/dev/null 2>&1 || true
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
    "$root/scripts/build-windows.sh" --build-dir "$program_build" --zip "$zip" --installer "$setup" \
        -DKEYWORD_SERVICE_HOST="127.0.0.1:$port" -DPUBLISHER_SITE_URL="$service" -DQQ_SERVICE_URL="$service"
}

requests() { grep -E '^(GET|POST) ' "$work/standin.log" || true; }
posts() { requests | grep '^POST ' || true; }
post_count_is() { [ "$(posts | wc -l)" -ge "$1" ]; }

# A new prefix takes a minute to set up; it is kept in the build tree for the next run. Wine links the profile's
# Desktop and Documents to folders of $HOME: a home of its own keeps the desktop shortcut out of the real one.
prepare_wine() {
    local started=$SECONDS
    export HOME=$tree/wine-home
    mkdir -p "$HOME"
    "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
    # The installer's Chinese pages ask for SimSun (宋体), which Wine finds only with a Chinese locale.
    for face in 宋体 SimSun; do
        "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f \
            >>"$work/wineboot.log" 2>&1
    done
    "$wineserver" -w
    log "Wine $("$wine" --version) ready in $((SECONDS - started)) s, prefix $WINEPREFIX"
}

# Runs Windows program $1 with the other arguments and waits for every process it started (an uninstaller
# copies itself elsewhere and runs from there); returns the program's exit code.
run_to_end() {
    local status=0
    "$wine" "$@" >>"$work/wine.log" 2>&1 || status=$?
    "$wineserver" -w
    return "$status"
}

# The Uninstall key as `reg export` writes it, in UTF-8 (`reg query` prints in the console's code page, which
# turns Chinese into question marks).
uninstall_key_text() {
    rm -f "$work/key.reg"
    "$wine" reg export "$uninstall_key" 'Z:'"${work//\//\\}"'\key.reg' /y >>"$work/wine.log" 2>&1 || return 1
    iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r'
}

# The files in the install folder, one relative path a line.
installed_files() {
    (cd "$install_folder" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
}

# The StringFileInfo texts of the .exe $1, as "Name=value" lines.
version_texts() {
    wrestool -x --raw --type=16 "$1" | python3 -c '
import re, sys
text = sys.stdin.buffer.read().decode("utf-16-le", "replace")
parts = [p for p in re.split("\0+", text) if p]
names = ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion")
for key, value in zip(parts, parts[1:]):
    for name in names:
        if key.endswith(name):
            print(name + "=" + value)
'
}

# What the installer brings: the zip's files and uninstall.exe.
package_files() {
    unzip -Z1 "$zip" | sed -n 's|^[^/]*/\(.*[^/]\)$|\1|p'
    echo uninstall.exe
}

install_silently() {
    local title status=0 expected
    title=$(window_title "$program_build")
    rm -f "$history_file" "$history_file"-*
    run_to_end "$setup" /S || status=$?
    [ "$status" -eq 0 ] || { fail "the installer ended with exit code $status"; return 0; }
    expected=$(package_files | sort)
    if [ "$(installed_files)" = "$expected" ]; then
        log "installed into $install_folder: the zip's $(unzip -Z1 "$zip" | grep -vc '/$') files and uninstall.exe"
    else
        fail "the install folder does not hold the zip's files and uninstall.exe:"
        diff <(echo "$expected") <(installed_files) >&2 || true
    fi
    check_lexicons
    expect_daily_task 0x0 "installed silently without options"
    for shortcut in "$start_menu/$title.lnk" "$profile/Desktop/$title.lnk"; do
        [ -f "$shortcut" ] || fail "no shortcut $shortcut"
    done
    "$wine" reg query "$uninstall_key" >"$work/key.txt" 2>&1 || fail "no Uninstall key: $(cat "$work/key.txt")"
    tr -d '\r' <"$work/key.txt" | grep -v '^$' | sed 's/^/    /' >&2
    check_uninstall_key "$title"
    check_version_information "$title"
}

# friso's lexicons where the program looks for them, beside the .exe: friso.lex.ini and every lexicon it names.
check_lexicons() {
    local ini=$install_folder/friso/friso.lex.ini lexicon named=0 missing=()
    [ -f "$ini" ] || { fail "the install folder has no friso/friso.lex.ini"; return 0; }
    while read -r lexicon; do
        named=$((named + 1))
        [ -s "$install_folder/friso/$lexicon" ] || missing+=("$lexicon")
    done < <(sed -n 's/^[[:space:]]*\([^#[:space:]][^;]*\.lex\);.*/\1/p' "$ini")
    if [ "$named" -gt 0 ] && [ ${#missing[@]} -eq 0 ]; then
        log "friso's lexicons installed: friso.lex.ini and the $named it names"
    else
        fail "friso.lex.ini names $named lexicons; missing or empty in the install folder: ${missing[*]}"
    fi
}

check_uninstall_key() {
    local key value
    key=$(uninstall_key_text) || { fail "reg export of the Uninstall key failed"; return 0; }
    for value in "\"DisplayName\"=\"$1\"" '"DisplayIcon"=".*\\\\keyword_scout.exe,0"' '"DisplayVersion"="[0-9.]+"' \
        '"Publisher"=".+"' '"EstimatedSize"=dword:[0-9a-f]{8}' '"UninstallString"=".*uninstall.exe\\""'; do
        grep -Eq "^$value\$" <<<"$key" || fail "the Uninstall key lacks $value"
    done
    log "the Uninstall key holds $(grep -c '^"' <<<"$key") values, DisplayName \"$1\""
}

check_version_information() {
    local texts version
    texts=$(version_texts "$install_folder/keyword_scout.exe")
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$program_build/CMakeCache.txt")
    for line in "ProductName=$1" "FileDescription=$1" "ProductVersion=$version" \
        "CompanyName=$(sed -n 's/^PUBLISHER_NAME:STRING=//p' "$program_build/CMakeCache.txt")"; do
        grep -qxF "$line" <<<"$texts" || fail "the .exe's version information lacks $line: $(echo "$texts" | tr '\n' ' ')"
    done
    log "version information: $(echo "$texts" | tr '\n' ' ')"
}

# The window's icon as Wine hands it to X (_NET_WM_ICON, 32 x 32) against the PNG rendered at build time: without
# Qt SVG on Windows, the window's icon is made of those PNGs.
check_window_icon() {
    local png=$program_build/icons/32x32/cn.varnholt.KeywordScout.png difference
    xprop -id "$1" -notype 32c _NET_WM_ICON >"$work/icon.txt" 2>&1 || true
    difference=$(convert "$png" -depth 8 rgba:- | python3 -c '
import sys
png = sys.stdin.buffer.read()
numbers = [int(n) for n in open(sys.argv[1]).read().split("=", 1)[1].replace(",", " ").split()]
at = 0
while at + 2 < len(numbers) and (numbers[at], numbers[at + 1]) != (32, 32):
    at += 2 + numbers[at] * numbers[at + 1]
if at + 2 >= len(numbers):
    print("none")
    sys.exit()
pixels = numbers[at + 2:at + 2 + 32 * 32]
total = 0
for i, argb in enumerate(pixels):
    r, g, b, a = png[4 * i:4 * i + 4]
    total += abs(((argb >> 24) & 255) - a) + abs(((argb >> 16) & 255) - r) + abs(((argb >> 8) & 255) - g) + abs((argb & 255) - b)
print(round(total / (32 * 32 * 4), 1))
' "$work/icon.txt" 2>&1) || difference="unreadable"
    if [[ $difference =~ ^[0-9.]+$ ]] && awk -v d="$difference" 'BEGIN { exit !(d < 8) }'; then
        log "the window's 32 px icon is the program's (mean difference $difference per channel)"
    else
        fail "the window's icon is not the program's 32 px one: $difference"
    fi
}

window_is_gone() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click "${4:-1}"
}

start_installed_program() {
    log "starting $install_folder/keyword_scout.exe under Wine"
    (cd "$install_folder" && exec "$wine" keyword_scout.exe) >"$work/program.log" 2>&1 &
    app_pid=$!
    window=$(find_window "$(window_title "$program_build")") || exit 1
    check_window_icon "$window"
}

search_once() {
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
    log "screenshot $shots/windows-after-search.png"
    if [ "$(posts)" = "$expected_posts" ]; then
        log "the stand-in received the five posts in order"
    else
        fail "the posts differ from the expected ones:"
        diff <(echo "$expected_posts") <(posts) >&2 || true
    fi
}

# Silent, the installer gives up at once; otherwise it asks for the program to be closed, and 取消 (Esc) ends it.
installer_refuses_while_running() {
    local status=0 before installer_pid box
    before=$(stat -c %Y "$install_folder/keyword_scout.exe")
    "$wine" "$setup" /S >>"$work/wine.log" 2>&1 || status=$?
    if [ "$status" -eq 2 ] && [ "$(stat -c %Y "$install_folder/keyword_scout.exe")" = "$before" ]; then
        log "with the program running, the silent installer gave up (exit code 2) and left its files alone"
    else
        fail "with the program running, the silent installer ended with exit code $status"
    fi
    "$wine" "$setup" >>"$work/wine.log" 2>&1 &
    installer_pid=$!
    if box=$(app_pid=$installer_pid find_window "$(window_title "$program_build") 安装"); then
        sleep 0.5 # the box draws its text
        screenshot "$box" "$shots/windows-installer-program-running.png"
        log "screenshot $shots/windows-installer-program-running.png"
        xdotool windowfocus --sync "$box" key Escape
    else
        fail "the installer did not ask for the running program to be closed"
    fi
    status=0
    wait_for 15 eval "! is_running $installer_pid" && wait "$installer_pid" || status=$?
    [ "$status" -eq 2 ] || fail "the installer did not end with exit code 2 on 取消: $status"
}

# The installer's components page (the desktop shortcut is one), then 取消 and 是 to the question whether to quit.
installer_pages() {
    local installer_pid page status=0
    "$wine" "$setup" >>"$work/wine.log" 2>&1 &
    installer_pid=$!
    page=$(app_pid=$installer_pid find_window "$(window_title "$program_build") 安装") ||
        { fail "the installer's window did not open"; return 0; }
    sleep 1
    xdotool windowfocus --sync "$page" key Return
    sleep 1
    xdotool windowfocus --sync "$page" key Return
    sleep 1 # the components page draws
    screenshot "$page" "$shots/windows-installer.png"
    log "screenshot $shots/windows-installer.png"
    xdotool windowfocus --sync "$page" key Escape
    sleep 1
    xdotool key Return
    wait_for 15 eval "! is_running $installer_pid" && wait "$installer_pid" || status=$?
    [ "$status" -eq 1 ] || fail "the installer's 取消 ended it with exit code $status, not 1"
}

# Clicks the button at $2,$3 of the history dialog $1, waits for the window titled $4, saves it as screenshot $5 and
# closes it with Esc.
open_from_history() {
    local dialog=$1 x=$2 y=$3 title=$4 shot=$shots/$5 opened
    click "$dialog" "$x" "$y"
    if opened=$(find_window "$title"); then
        sleep 2 # read off the window's thread, then laid out and drawn
        screenshot "$opened" "$shot"
        log "screenshot $shot"
        xdotool windowfocus --sync "$opened" key Escape
        wait_for 10 window_is_gone "$title" || fail "$title did not close on Esc"
    else
        fail "no $title from the history dialog"
    fi
}

# 查看「创业」的趋势 from the results' context menu, whose last entries are 历史与趋势…, 查看「创业」的趋势,
# 查看「创业」的需求地图, 关注「创业」, 采集关注的关键字 and 设置….
open_history() {
    click "$window" "${first_result[@]}" 3
    sleep 0.5 # the menu opens
    # From the bottom: 设置…, 采集关注的关键字, 关注「创业」 (skipped while the watch list is read), 查看「创业」的需求地图,
    # then 查看「创业」的趋势 or 历史与趋势…, both of which open the dialog.
    xdotool key Up Up Up Up Up Return
    local dialog
    if dialog=$(find_window "历史与趋势"); then
        sleep 1 # the dialog reads the history and draws the chart
        screenshot "$dialog" "$shots/windows-history.png"
        log "screenshot $shots/windows-history.png"
        open_from_history "$dialog" "${comparison_button[@]}" "趋势对比" windows-comparison.png
        open_from_history "$dialog" "${graph_button[@]}" "需求图谱" windows-keyword-graph.png
        xdotool windowfocus --sync "$dialog" key Escape
        wait_for 10 window_is_gone "历史与趋势" ||
            fail "the history dialog did not close on Esc"
    else
        fail "no history dialog from the results' context menu"
    fi
}

# 查看「创业」的需求地图 from the same menu, the watch list read by now: the map of the search's regions beside the
# window, 历史与趋势 not opened.
open_demand_map() {
    click "$window" "${first_result[@]}" 3
    sleep 0.5 # the menu opens
    xdotool key Up Up Up Up Return
    local map
    if map=$(find_window "「$keyword」的需求地图.*"); then
        sleep 1 # the map is read and drawn
        screenshot "$map" "$shots/windows-demand-map.png"
        log "screenshot $shots/windows-demand-map.png"
        window_is_gone "历史与趋势" || fail "the demand map opened 历史与趋势 too"
        xdotool windowfocus --sync "$map" key Escape
        wait_for 10 window_is_gone "「$keyword」的需求地图.*" || fail "the demand map did not close on Esc"
    else
        fail "no demand map from the results' context menu"
    fi
}

message_box_for_empty_keyword() {
    click "$window" "${keyword_box[@]}"
    xdotool key --clearmodifiers ctrl+a BackSpace
    click "$window" "${search_button[@]}"
    local box
    if box=$(find_window "信息："); then
        sleep 0.5 # the box draws its text
        screenshot "$window" "$shots/windows-message-box.png"
        log "screenshot $shots/windows-message-box.png"
        xdotool windowfocus --sync "$box" key Return
        wait_for 10 window_is_gone "信息：" ||
            fail "the message box did not close on Enter"
    else
        fail "no message box for an empty keyword"
    fi
    [ "$(posts | wc -l)" -eq 5 ] || fail "the empty keyword was posted"
}

end_with_escape() {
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
    "$wineserver" -w
}

# Read from Linux once the program has ended: one record of the search, its lists converted from the stand-in's
# GBK pages.
check_history_file() {
    local records
    records=$(python3 - "$history_file" "$keyword" <<'EOF'
import json, sqlite3, sys
rows = sqlite3.connect(sys.argv[1]).execute("SELECT keyword, total, biz, verdict, similar FROM searches").fetchall()
assert len(rows) == 1 and rows[0][0] == sys.argv[2], rows
similar = json.dumps(json.loads(rows[0][4]), ensure_ascii=False)
assert any("\u4e00" <= c <= "\u9fff" for c in similar), similar
print(" | ".join(str(value)[:60] for value in rows[0][:4]) + " | " + similar[:60])
EOF
    ) || { fail "the history file $history_file does not hold the one search"; return 0; }
    log "history file: $records"
}

# The command line as a scheduled task runs it: no console of its own, no platform plugin, output through --out
# or a redirect. Wine hands the program the shell's files as its standard output and error.
command_line_under_wine() {
    local exe=$install_folder/keyword_scout.exe status=0 version rows watched
    version=$("$wine" "$exe" --version 2>>"$work/wine.log") || status=$?
    "$wineserver" -w
    if [ "$status" -eq 0 ] && [[ $version == "keyword_scout "* ]]; then
        log "--version printed: ${version//$'\r'/}"
    else
        fail "--version ended with exit code $status and printed: $version"
    fi
    printf '%s\r\n%s\r\n' "$keyword" 网上开店 >"$profile/keywords.txt"
    status=0
    "$wine" "$exe" --collect "C:\\users\\$user\\keywords.txt" --out "C:\\users\\$user\\collected.csv" --pause 0 \
        >>"$work/wine.log" 2>"$work/collect.log" || status=$?
    "$wineserver" -w
    rows=$(python3 - "$profile/collected.csv" "$keyword" <<'EOF'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))
assert rows[0][0] == "关键字" and [row[0] for row in rows[1:]] == [sys.argv[2], "网上开店"], rows
print(" / ".join(",".join(row[:4]) for row in rows[1:]))
EOF
    ) || rows=""
    if [ "$status" -eq 0 ] && [ -n "$rows" ]; then
        log "--collect wrote collected.csv, read from Linux: $rows"
    else
        fail "--collect ended with exit code $status; its messages:"
        cat "$work/collect.log" >&2
    fi
    status=0
    run_to_end "$exe" --collect "C:\\users\\$user\\keywords.txt" --out "C:\\users\\$user\\collected.xlsx" --pause 0 ||
        status=$?
    rows=$(/usr/bin/python3 - "$profile/collected.xlsx" "$keyword" <<'EOF'
import sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [list(row) for row in sheet.iter_rows(values_only=True)]
assert sheet.title == "关键字" and sheet.freeze_panes == "A2", (sheet.title, sheet.freeze_panes)
assert [row[0] for row in rows[1:]] == [sys.argv[2], "网上开店"] and isinstance(rows[1][1], int), rows
print(" / ".join(",".join(str(cell) for cell in row[:4]) for row in rows[1:]))
EOF
    ) || rows=""
    if [ "$status" -eq 0 ] && [ -n "$rows" ]; then
        log "--collect wrote collected.xlsx, read from Linux with openpyxl: $rows"
    else
        fail "--collect --out collected.xlsx ended with exit code $status, or the workbook did not read back"
    fi
    status=0
    run_to_end "$exe" --watch 加盟 || status=$?
    run_to_end "$exe" --watched --pause 0 --out "C:\\users\\$user\\watched.csv" || status=$?
    watched=$(python3 - "$history_file" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
assert db.execute("SELECT keyword FROM watched").fetchall() == [("加盟",)]
print(db.execute("SELECT COUNT(*) FROM searches WHERE keyword = '加盟'").fetchone()[0])
EOF
    ) || watched=""
    if [ "$status" -eq 0 ] && [ "${watched:-0}" -ge 1 ] && [ -s "$profile/watched.csv" ]; then
        log "--watch and --watched: 加盟 watched, $watched searches of it in the history, watched.csv written"
    else
        fail "--watch/--watched ended with exit code $status; searches of 加盟 in the history: ${watched:-none}"
    fi
    local size
    status=0
    run_to_end "$exe" --compare "$keyword, 加盟" --out "C:\\users\\$user\\comparison.png" || status=$?
    size=$(identify -format '%wx%h' "$profile/comparison.png" 2>/dev/null) || size=none
    if [ "$status" -eq 0 ] && [ "$size" = 1920x960 ]; then
        cp "$profile/comparison.png" "$shots/windows-compare-command-line.png"
        log "--compare drew the comparison from the history: $size, $shots/windows-compare-command-line.png"
    else
        fail "--compare ended with exit code $status, its PNG: $size"
    fi
}

# The Subsystem field of the PE header of $1: 2 for a window program, 3 for a console program.
pe_subsystem() {
    python3 - "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
header = struct.unpack_from("<I", data, 0x3C)[0]
assert data[header:header + 4] == b"PE\0\0", "no PE header"
# The optional header follows the 4-byte signature and the 20-byte file header; Subsystem is at its offset 68.
print(struct.unpack_from("<H", data, header + 24 + 68)[0])
EOF
}

# Runs the command line as a user types it: `keyword_scout` by its bare name, from cmd in the install folder, where
# PATHEXT makes cmd take keyword_scout.com; expects exit code $1 ($2 says why).
bare_name_exits_with() {
    local expected=$1 situation=$2 status=0
    (cd "$install_folder" && exec "$wine" cmd /c keyword_scout --collect "C:\\users\\$user\\keywords.txt" \
        --out "C:\\users\\$user\\bare-name.csv" --pause 0 --no-history) >>"$work/wine.log" 2>"$work/bare-name.log" ||
        status=$?
    "$wineserver" -w
    if [ "$status" -eq "$expected" ]; then
        log "cmd /c keyword_scout --collect ended with exit code $status, $situation"
    else
        fail "cmd /c keyword_scout --collect ended with exit code $status, $situation (expected $expected); its messages:"
        cat "$work/bare-name.log" >&2
    fi
}

# The window's program is a window program, so that starting it opens no console; the command line's is a console
# program, so that cmd and PowerShell wait for it and see its exit code (Wine's cmd waits for either, so the exit
# codes alone cannot tell them apart).
console_program_under_wine() {
    local file expected kind subsystem
    while read -r file expected kind; do
        subsystem=$(pe_subsystem "$install_folder/$file" 2>>"$work/wine.log") || subsystem=none
        if [ "$subsystem" = "$expected" ]; then
            log "$file: PE subsystem $subsystem, a $kind program"
        else
            fail "$file: PE subsystem $subsystem, expected $expected for a $kind program"
        fi
    done <<<"keyword_scout.exe 2 window
keyword_scout.com 3 console"
    stop_process "$standin_pid"
    bare_name_exits_with 5 "the service closed"
    start_standin "$standin_build/tools/standin" "$port" "$work/standin-again.log"
    bare_name_exits_with 0 "the stand-in answering"
}

pg_bin=/usr/lib/postgresql/15/bin
# initdb refuses root: the server runs as nobody then.
as_postgres() {
    if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi
}

# A team's server on the Linux side of the machine, reached over loopback with TLS and a password from the Windows
# user's password file, as a team member's program reaches the team's.
team_server_under_wine() {
    local exe=$install_folder/keyword_scout.exe status=0 pg_port=15432 recorded
    postgres_data=$work/postgres
    mkdir -p "$postgres_data" && chmod 700 "$postgres_data"
    # nobody passes through the run's folder to the server's own.
    [ "$(id -u)" -ne 0 ] || { chmod 711 "$work" && chown nobody:nogroup "$postgres_data"; }
    as_postgres "$pg_bin/initdb" -D "$postgres_data" -U postgres --auth-local=trust --auth-host=scram-sha-256 -E UTF8 \
        --locale=C.UTF-8 -N >>"$work/postgres.log" 2>&1 || { fail "initdb failed: $(tail -n 3 "$work/postgres.log")"; return; }
    openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout "$postgres_data/server.key" \
        -out "$postgres_data/server.crt" >>"$work/postgres.log" 2>&1
    chmod 600 "$postgres_data/server.key"
    [ "$(id -u)" -ne 0 ] || chown nobody:nogroup "$postgres_data/server.key" "$postgres_data/server.crt"
    echo "hostnossl all all 127.0.0.1/32 reject" >"$work/hba" && cat "$postgres_data/pg_hba.conf" >>"$work/hba"
    cp "$work/hba" "$postgres_data/pg_hba.conf"
    as_postgres "$pg_bin/pg_ctl" start -w -D "$postgres_data" -l "$postgres_data/server.log" \
        -o "-p $pg_port -k $postgres_data -c listen_addresses=127.0.0.1 -c ssl=on" >>"$work/postgres.log" 2>&1 ||
        { fail "the PostgreSQL server did not start"; return; }
    as_postgres "$pg_bin/psql" -h "$postgres_data" -p "$pg_port" -U postgres -q \
        -c "CREATE ROLE scout LOGIN PASSWORD 'team-secret'" -c "CREATE DATABASE team OWNER scout" >>"$work/postgres.log" 2>&1
    mkdir -p "$profile/AppData/Roaming/postgresql"
    echo "127.0.0.1:$pg_port:team:scout:team-secret" >"$profile/AppData/Roaming/postgresql/pgpass.conf"
    printf '%s\r\n' 加盟 >"$profile/team-keywords.txt"
    run_to_end "$exe" --collect "C:\\users\\$user\\team-keywords.txt" --out "C:\\users\\$user\\team.csv" --pause 0 \
        --history-server "host=127.0.0.1 port=$pg_port dbname=team user=scout sslmode=require" || status=$?
    recorded=$(as_postgres "$pg_bin/psql" -h "$postgres_data" -p "$pg_port" -U postgres -d team -tA \
        -c "SELECT keyword || '|' || user_name FROM searches" 2>>"$work/postgres.log") || recorded=""
    if [ "$status" -eq 0 ] && [ "$recorded" = "加盟|$user" ]; then
        log "--collect --history-server recorded its search on the loopback server over TLS: $recorded"
    else
        fail "--collect --history-server ended with exit code $status; on the server: ${recorded:-nothing}"
    fi
    as_postgres "$pg_bin/pg_ctl" stop -D "$postgres_data" -m fast >/dev/null 2>&1 || true
    postgres_data=""
}

# The daily task chosen on the command line, then an upgrade that says nothing about it: the older version's
# uninstaller deletes the task, the installer must make it again. DLLs of the user's own stay throughout.
install_over_installed() {
    local status=0 file expected
    for file in "${foreign_files[@]}"; do
        echo foreign >"$install_folder/$file"
    done
    run_to_end "$setup" /S /DAILYTASK=1 || status=$?
    [ "$status" -eq 0 ] || fail "installing again with /DAILYTASK=1 ended with exit code $status"
    status=0
    expect_daily_task 0x1 "installed again with /S /DAILYTASK=1"
    run_to_end "$setup" /S || status=$?
    [ "$status" -eq 0 ] || fail "installing again with /S ended with exit code $status"
    expect_daily_task 0x1 "installed over that with /S alone"
    expected=$( (package_files && printf '%s\n' "${foreign_files[@]}") | sort)
    if [ "$(installed_files)" = "$expected" ]; then
        log "installing over the installed version twice kept ${foreign_files[*]} beside the package's files"
    else
        fail "after installing over the installed version the folder differs (< expected, > found):"
        diff <(echo "$expected") <(installed_files) >&2 || true
    fi
}

uninstall_silently() {
    local title status=0
    title=$(window_title "$program_build")
    run_to_end "$install_folder/uninstall.exe" /S || status=$?
    [ "$status" -eq 0 ] || fail "the uninstaller ended with exit code $status"
    [ "$(installed_files)" = "$(printf '%s\n' "${foreign_files[@]}" | sort)" ] ||
        fail "the install folder holds other files than ${foreign_files[*]}: $(installed_files | head -n 5 | tr '\n' ' ')"
    [ ! -e "$install_folder/friso" ] || fail "the uninstaller left the lexicons' folder friso"
    # The next run starts from an empty folder.
    rm -rf "$install_folder"
    for shortcut in "$start_menu/$title.lnk" "$profile/Desktop/$title.lnk"; do
        [ ! -e "$shortcut" ] || fail "the shortcut $shortcut is left"
    done
    ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Uninstall key is left"
    [ -f "$history_file" ] || fail "the uninstaller removed the history file"
    log "uninstalled: the package's files, shortcuts and Uninstall key gone, ${foreign_files[*]} and $history_file kept"
}

build
log "installer $(du -k "$setup" | cut -f1) KiB, zip $(du -k "$zip" | cut -f1) KiB"
start_standin "$standin_build/tools/standin" "$port" "$work/standin.log"
start_xvfb
prepare_wine
installer_pages
install_silently
start_installed_program
search_once
installer_refuses_while_running
open_history
open_demand_map
message_box_for_empty_keyword
end_with_escape
check_history_file
command_line_under_wine
team_server_under_wine
console_program_under_wine
install_over_installed
uninstall_silently
if [ "$failures" -ne 0 ]; then
    log "$failures check(s) failed; the program's output under Wine:"
    cat "$work/program.log" >&2
    exit 1
fi
log "all checks passed"
