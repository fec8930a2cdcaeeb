/*
 * Starts a probe with its standard output on a pipe, reads two timestamps from it and turns them
 * into times since launch. The order is fixed: take the clock, spawn, read to the end of the
 * output, then reap the child for its exit status and memory use.
 */
#include "probe_run.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

extern char** environ;

namespace {

long long monotonic_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::string read_all(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(count));
    return text;
}

} // namespace

std::optional<ProbeRun> run_probe(const std::string& executable) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    char* argv[] = {const_cast<char*>(executable.c_str()), nullptr};

    const long long launched = monotonic_nanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before reading, or read() would never see the end of the
    // output.
    close(pipe_ends[1]);
    if (spawned != 0) {
        close(pipe_ends[0]);
        return std::nullopt;
    }
    const std::string output = read_all(pipe_ends[0]);
    close(pipe_ends[0]);

    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this child alone, where RUSAGE_CHILDREN would mix in earlier
    // probes.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    long long first_paint = 0;
    long long frame_done = 0;
    if (std::sscanf(output.c_str(), "%lld %lld", &first_paint, &frame_done) != 2)
        return std::nullopt;
    // The probe must print CLOCK_MONOTONIC nanoseconds to be comparable with `launched`: a paint
    // 250,000,000 after it gives 250 ms.
    return ProbeRun{static_cast<double>(first_paint - launched) / 1e6, static_cast<double>(frame_done - launched) / 1e6,
                    usage.ru_maxrss};
}
