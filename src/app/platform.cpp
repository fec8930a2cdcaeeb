// The program's only calls that differ between Windows and POSIX systems, each with both branches side by side.
// scripts/check-posix-calls.sh keeps POSIX-only calls out of every other source file.
#include "app/binary_output.h"
#include "app/local_time.h"
#include "app/terminate_process.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace app {

#ifdef _WIN32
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

std::tm local_time(std::time_t moment) {
    std::tm result{};
    localtime_s(&result, &moment);
    return result;
}

void set_binary_mode(std::FILE* stream) {
    _setmode(_fileno(stream), _O_BINARY);
}

#else
std::uint32_t current_process_id() {
    return static_cast<std::uint32_t>(getpid());
}

bool terminate_process(std::uint32_t process_id, bool id_given) {
    if (!id_given || process_id == current_process_id())
        _exit(0);
    return kill(static_cast<pid_t>(process_id), SIGKILL) == 0;
}

std::tm local_time(std::time_t moment) {
    std::tm result{};
    localtime_r(&moment, &result);
    return result;
}

void set_binary_mode(std::FILE*) {}
#endif

} // namespace app
