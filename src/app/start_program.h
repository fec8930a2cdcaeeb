#pragma once

namespace publisher {
class QqContact;
} // namespace publisher

namespace app {

// The program's entry: creates the global QqContact, registers release_globals as the exit hook, shows the
// main window and runs the message loop. Returns 0 if the loop ever ends; closing the window ends the
// process before that.
int start_program();

#ifdef _WIN32
// The console program's entry without arguments: starts the window's program beside it and returns at once, as the
// window's program does when typed in a console, so the console is not held while the window is open.
int start_window_program();
#endif

// The one global QqContact of the run.
const publisher::QqContact& qq_contact();

// The exit hook: destroys the global QqContact. Runs at most once.
void release_globals();

} // namespace app
