#pragma once

#include <functional>

// What a command-line run needs of the console it was started from.
namespace app {

// On Windows, where the program is a window program, writes standard output and standard error to the console it
// was started from, unless they go elsewhere already (a redirect); started without one (the Start menu, a task) it
// opens none. Elsewhere nothing is needed.
void attach_to_console();

// From now on Ctrl+C, a request to end (SIGINT, SIGTERM) or, on Windows, closing the console calls the handler
// set with set_interrupt_handler(), on a thread of its own, instead of ending the program; without a handler, or
// at a second interrupt, the program ends at once with `exit_code`. Called before any other thread starts.
void watch_interrupts(int exit_code);
void set_interrupt_handler(std::function<void()> handler);

#ifdef _WIN32
// Starts keyword_scout.exe from the folder of this program, without waiting for it; false if it could not start.
bool start_window_program_beside();
#endif

} // namespace app
