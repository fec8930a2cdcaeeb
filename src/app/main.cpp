/*
 * Opens the window when started without arguments; with arguments, runs them as a command line.
 */
#include "app/command_program.h"
#include "app/start_program.h"

int main(int argc, char** argv) {
    if (argc <= 1) {
#ifdef KEYWORD_SCOUT_CONSOLE_PROGRAM
        return app::start_window_program();
#else
        return app::start_program();
#endif
    }
    return app::run_command_line(argc, argv, app::built_in_environment);
}
