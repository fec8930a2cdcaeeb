#!/usr/bin/env bash
# Fails when a POSIX-only call or header appears in the program's sources (src/, tools/) outside
# src/app/platform.cpp, the one file that keeps a Windows branch beside each of them.
# Usage: scripts/check-posix-calls.sh [source root, default: this repository]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

calls='localtime_r|gmtime_r|strerror_r|_exit|kill|killpg|signal|sigaction|sigprocmask|raise|getpid|getppid|getuid|fork|execv|execvp|execl|execlp|waitpid|pipe|sleep|usleep|nanosleep|setenv|unsetenv|realpath|mkstemp|dlopen|dlsym|popen|pclose|strcasecmp|strncasecmp|fsync|isatty'
headers='unistd\.h|signal\.h|csignal|pthread\.h|dlfcn\.h|poll\.h|dirent\.h|fcntl\.h|termios\.h|pwd\.h|grp\.h|strings\.h|sys/[a-z_]+\.h|netinet/[a-z_]+\.h|arpa/[a-z_]+\.h'
pattern="(^|[^A-Za-z0-9_.>:])(::|std::)?($calls)[[:space:]]*\(|#[[:space:]]*include[[:space:]]*<($headers)>"

folders=()
for folder in src tools; do
    [ -d "$folder" ] && folders+=("$folder")
done
if found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.in' "$pattern" "${folders[@]}" |
    grep -v '^src/app/platform\.cpp:'); then
    echo "POSIX-only calls outside src/app/platform.cpp:" >&2
    echo "$found" >&2
    exit 1
fi
echo "no POSIX-only calls outside src/app/platform.cpp"
