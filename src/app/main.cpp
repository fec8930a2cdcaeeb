/*
 * Starts the windowed program without arguments, the command line with them.
 */
#include "app/command_program.h"
#include "app/start_program.h"

int main(int argc, char** argv) {
    if (argc <= 1)
        return app::start_program();
    return app::run_command_line(argc, argv, app::built_in_environment);
}
