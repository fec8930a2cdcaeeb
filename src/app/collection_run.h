#pragma once

#include "app/command_line.h"
#include "app/history_choice.h"

#include <QDateTime>
#include <QString>

#include <cstdio>
#include <functional>
#include <string>

namespace app {

// The exit codes of a command-line run.
enum ExitCode : int {
    exit_done = 0,
    exit_bad_arguments = 2,   // or an unreadable keyword file: nothing searched, nothing written
    exit_output_failed = 3,   // no partial file left
    exit_history_failed = 4,  // the history was needed and could not be opened or written
    exit_searches_failed = 5, // some keywords could not be searched (the service unreachable, an HTTP error)
    exit_interrupted = 130,   // Ctrl+C or a request to end: what was found is written
};

// What a command-line run depends on beyond its arguments.
struct CommandEnvironment {
    std::string service_host;              // host[:port] of the keyword service
    std::function<QString()> history_path; // asked only when the history is used
    // Where the window keeps its history (the file at history_path, or a team's server), unless the command line
    // says where; asked only when the history is used.
    std::function<HistoryChoice()> history_choice;
    std::function<QDateTime()> now; // stamps the records and says which day it is
    std::FILE* output = stdout;     // the CSV when no --out is given
    std::FILE* messages = stderr;   // progress, summary and failures
    // Hands the run a function that stops it; the run calls it with nothing when it ends. The function may be
    // called from any thread.
    std::function<void(std::function<void()> stop)> on_interrupt;
};

// Runs a command other than the window's, under a QCoreApplication of the caller's; the exit code.
int run_command(const CommandLine& command, const CommandEnvironment& environment);

} // namespace app
