# Sourced by the scripts that start and stop background processes (the stand-in, Xvfb, the program).

# A child that has ended stays a zombie until it is waited for; it no longer runs.
is_running() {
    [ -n "$1" ] && kill -0 "$1" 2>/dev/null && [[ $(ps -o stat= -p "$1") != Z* ]]
}

# Runs "$@" every 0.1 s until it succeeds; fails after $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# Asks the process to end, kills it after 5 s, and reaps it when it is our child.
stop_process() {
    local pid=$1
    if is_running "$pid"; then
        kill "$pid" 2>/dev/null || true
        wait_for 5 eval "! is_running $pid" || kill -9 "$pid" 2>/dev/null || true
    fi
    [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
}

# Starts the stand-in $1 on port $2 with its output in $3, sets standin_pid, and waits until it listens; ends the
# script when it does not start or answer within 10 s.
start_standin() {
    "$1" --port "$2" >"$3" 2>&1 &
    standin_pid=$!
    wait_for 10 standin_is_listening "$3" ||
        { echo "${0##*/}: the stand-in did not answer within 10 s" >&2; exit 1; }
}

standin_is_listening() {
    grep -q "^listening on " "$1" 2>/dev/null && return 0
    is_running "$standin_pid" || { cat "$1" >&2; echo "${0##*/}: the stand-in did not start" >&2; exit 1; }
    return 1
}
