#pragma once

#include "app/collection_run.h"

#include <functional>

namespace app {

// The program started with arguments: parses them and prints the usage, the version or what is wrong, or runs the
// command under a QCoreApplication, with no window and no display. `environment` is made once the application
// exists. The exit code.
int run_command_line(int argc, char** argv, const std::function<CommandEnvironment()>& environment);

// The built-in settings, the history file in the user's data folder and the system clock.
CommandEnvironment built_in_environment();

} // namespace app
