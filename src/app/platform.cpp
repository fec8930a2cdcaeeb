// The program's only calls that differ between Windows and POSIX systems, each with both branches side by side.
// scripts/check-posix-calls.sh keeps POSIX-only calls out of every other source file.
#include "app/binary_output.h"
#include "app/console.h"
#include "app/local_time.h"
#include "app/terminate_process.h"

#include <cstdlib>
#include <mutex>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>
#else
#include <csignal>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#endif

namespace app {

namespace {

std::mutex interrupt_mutex;
std::function<void()> interrupt_handler; // guarded by interrupt_mutex
int interrupted_exit_code = 0;
bool interrupted_before = false; // guarded by interrupt_mutex

// The handler runs under the lock, so that a run that takes it away knows that it is no longer running.
void interrupt() {
    const std::lock_guard lock(interrupt_mutex);
    if (!interrupt_handler || interrupted_before)
        std::_Exit(interrupted_exit_code);
    interrupted_before = true;
    interrupt_handler();
}

} // namespace

void set_interrupt_handler(std::function<void()> handler) {
    const std::lock_guard lock(interrupt_mutex);
    interrupt_handler = std::move(handler);
}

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

namespace {

bool goes_somewhere(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// Windows ends the process once this returns from a console's close, log-off or shutdown: the run gets the time
// the system allows to write what it found.
BOOL WINAPI on_console_event(DWORD event) {
    interrupt();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

} // namespace

void attach_to_console() {
    const bool output_elsewhere = goes_somewhere(STD_OUTPUT_HANDLE);
    const bool errors_elsewhere = goes_somewhere(STD_ERROR_HANDLE);
    if ((output_elsewhere && errors_elsewhere) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output_elsewhere)
        std::freopen("CONOUT$", "w", stdout);
    if (!errors_elsewhere)
        std::freopen("CONOUT$", "w", stderr);
}

void watch_interrupts(int exit_code) {
    interrupted_exit_code = exit_code;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool start_window_program_beside() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    const auto folder_end = path.find_last_of(L"\\/", length);
    if (length == 0 || folder_end == std::wstring::npos)
        return false;
    path.replace(folder_end + 1, std::wstring::npos, L"keyword_scout.exe");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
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

void attach_to_console() {}

// The signals are blocked in every thread and taken by one that waits for them, where a handler may lock and
// call anything.
void watch_interrupts(int exit_code) {
    interrupted_exit_code = exit_code;
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals] {
        for (;;) {
            int signal = 0;
            if (sigwait(&signals, &signal) == 0)
                interrupt();
        }
    }).detach();
}
#endif

} // namespace app
