#!/usr/bin/env bash
# The installer's folder, daily task and the program the task runs are named in one place, windows/installer.nsi
# (InstallDir, DAILY_TASK, COMMAND_LINE_PROGRAM). Fails when README.md or docs/windows.md name another folder under
# %LOCALAPPDATA%\Programs, another task or another program, or when one lacks the schtasks line, and when the
# Windows package puts friso's lexicons into another folder than the one beside the .exe that the program looks in;
# with --name it prints the folder's name instead (for the Windows trials).
# Usage: scripts/check-install-folder.sh [--name] [root, default: this repository]
set -euo pipefail
print_name=0
[ "${1:-}" = "--name" ] && print_name=1 && shift
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folder=$(sed -n 's/^InstallDir "\$LOCALAPPDATA\\Programs\\\([^"\\]*\)"$/\1/p' windows/installer.nsi)
task=$(sed -n 's/^!define DAILY_TASK "\([^"]*\)"$/\1/p' windows/installer.nsi)
program=$(sed -n 's/^!define COMMAND_LINE_PROGRAM "\([^"]*\)"$/\1/p' windows/installer.nsi)
if [ -z "$folder" ] || [ -z "$task" ] || [ -z "$program" ]; then
    echo "windows/installer.nsi: no InstallDir \"\$LOCALAPPDATA\\Programs\\...\", DAILY_TASK or COMMAND_LINE_PROGRAM" >&2
    exit 1
fi
if [ "$print_name" = 1 ]; then
    echo "$folder"
    exit 0
fi

problems=0
problem() {
    echo "$*" >&2
    problems=$((problems + 1))
}
executable="%LOCALAPPDATA%\\Programs\\$folder\\$program"
for file in README.md docs/windows.md; do
    grep -q 'schtasks /Create .*/TR' "$file" || problem "$file: no schtasks /Create ... /TR line"
    while IFS=: read -r line text; do
        [[ $text == *"$executable"* ]] || problem "$file:$line: the schtasks line does not run $executable"
    done < <(grep -n 'schtasks /Create .*/TR' "$file")
    while IFS=: read -r line named; do
        [ "$named" = "$folder" ] ||
            problem "$file:$line: names %LOCALAPPDATA%\\Programs\\$named, the installer installs to $folder"
    done < <(grep -noE '%LOCALAPPDATA%\\Programs\\[^\\`"]+' "$file" | sed 's/%LOCALAPPDATA%\\Programs\\//')
    while IFS=: read -r line named; do
        [ "$named" = "$task" ] || problem "$file:$line: names the task \"$named\", the installer's is \"$task\""
    done < <(grep -noE '/TN "[^"]*"' "$file" | sed 's|/TN "\(.*\)"$|\1|')
done

# The package must put friso's lexicons where the program looks for them, or roots and groups stay empty there.
looked_in=$(sed -n 's|.*path(program_folder) / "\([^"]*\)";$|\1|p' src/root_words/lexicon_folder.cpp 2>/dev/null || true)
packed_in=$(sed -n 's|^ *cp "$dict/friso.lex.ini" "$dict"/lex-\*.lex "$stage/\([^"/]*\)/"$|\1|p' \
    scripts/build-windows.sh 2>/dev/null || true)
[ -n "$looked_in" ] && [ "$looked_in" = "$packed_in" ] ||
    problem "src/root_words/lexicon_folder.cpp looks for friso's lexicons in \"${looked_in:-?}\" beside the .exe," \
        "scripts/build-windows.sh packs them into \"${packed_in:-?}\""
[ "$problems" -eq 0 ] || exit 1
echo "README.md and docs/windows.md name the installer's folder ($folder) and task ($task); the package's" \
    "lexicons are where the program looks ($looked_in)"
