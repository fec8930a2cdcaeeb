/*
 * Ends a process by its id, with one implementation for Windows and one for POSIX systems, chosen
 * at compile time.
 */
#include "app/terminate_process.h"

#ifdef _WIN32
#include <windows.h>

std::uint32_t current_process_id() {
    return GetCurrentProcessId();
}

bool terminate_process(std::uint32_t process_id, bool id_given) {
    const DWORD id = id_given ? process_id : GetCurrentProcessId();
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
    if (!process)
        return false;
    const bool terminated = TerminateProcess(process, 0) == 1;
    CloseHandle(process);
    return terminated;
}

#else
#include <csignal>
#include <unistd.h>

namespace app {

std::uint32_t current_process_id() {
    return static_cast<std::uint32_t>(getpid());
}

bool terminate_process(std::uint32_t process_id, bool id_given) {
    // The calling process leaves through _exit because SIGKILL would report death by a signal
    // instead of exit code 0.
    if (!id_given || process_id == current_process_id())
        _exit(0);
    return kill(static_cast<pid_t>(process_id), SIGKILL) == 0;
}
#endif

} // namespace app
