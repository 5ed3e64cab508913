// Starting and stopping the platform for a program.
//
// Every program accepts
//   --headless           no window: the screen is only a surface in memory
//   --screen WxH         the screen's size (640x480 by default)
//   --scale N            pixels of the host window per screen pixel (default: the largest that
//   fits)
//   --script FILE        commands to run between messages ("-" for standard input)
//   --help, --version    print the options or the version and end the program with 0
//   --                   the rest of the command line is the program's
// and platform_start removes them from the command line. Any other argument
// that begins with -- is an error; every other argument is the program's.
#pragma once

#include <string>

#include "win16/user.h"

namespace corvane::user {

// Parses and removes the platform's options, opens the host (the SDL window,
// or headless when asked or when there is no display, saying so on stderr),
// loads the script and starts USER. False, with a message on stderr, for a
// bad option or an unreadable script; the program should then end with 2.
// `app_options`, lines of the program's own options (taken off before the
// call), joins the --help text.
bool platform_start(int& argc, char** argv, const char* app_options = nullptr);
// Destroys the windows the program left (with their WM_DESTROY and
// WM_NCDESTROY, as at a task's end) and closes the host. Answers the
// program's exit status: `app_status`, or 2 when a headless script stopped
// on an error.
int platform_stop(int app_status);

// The program's own command line, as WinMain takes it: argv[1] onwards
// (after platform_start took the platform's options), joined by spaces.
std::string command_line(int argc, char** argv);

bool is_headless();

// The window the script's `command` goes to; by default the first top-level
// window created without an owner.
void set_main_window(HWND hwnd);
HWND main_window();

} // namespace corvane::user
