# Sourced by try-installer.sh and try-windows.sh: what both read back from the installer's Uninstall key. Uses the
# caller's $wine, $uninstall_key, log and fail.

# The remembered choice of the daily task: 0x1, 0x0, or nothing.
daily_task_value() {
    { "$wine" reg query "$uninstall_key" /v DailyTask 2>/dev/null || true; } | tr -d '\r' |
        sed -n 's/^ *DailyTask *REG_DWORD *\(0x[0-9a-f]*\)$/\1/p'
}

expect_daily_task() {
    local value
    value=$(daily_task_value)
    if [ "$value" = "$1" ]; then
        log "$2: the Uninstall key remembers DailyTask $value"
    else
        fail "$2: DailyTask is '${value:-missing}', not $1"
    fi
}
