// USER's accounting and reset, for leak tests and for tests that start clean.
#pragma once

#include <cstddef>

#include "win16/user.h"

namespace corvane::user {

struct UserCounts {
    std::size_t windows = 0; // live windows, the desktop not counted
    std::size_t classes = 0; // registered classes, the built-in ones included
    std::size_t hooks = 0;
    std::size_t timers = 0;
    std::size_t dcs = 0; // window DCs handed out and not yet released
    bool operator==(const UserCounts&) const = default;
};

UserCounts user_counts();
unsigned beep_count();

// Destroys every window, forgets every class, hook, timer and queued message,
// resets GDI and KERNEL, and starts USER afresh with its built-in classes:
// the state of a program that has just started.
void reset_user();

// Functions run at USER's start and after every reset, after the built-in
// classes: the place to register classes, tree fields and hooks of the
// platform's own controls and menus. Hooks run in the order they were added;
// adding one before USER has started does not start it.
using StartHook = void (*)();
void add_start_hook(StartHook hook);

// The virtual clock of headless runs: GetTickCount, message times and timers
// follow it. advance_clock moves it on; timers that come due post WM_TIMER
// as the queue is read.
bool clock_is_virtual();
void advance_clock(DWORD milliseconds);

// Runs the queue until it is idle: every posted and input message dispatched,
// everything painted, every timer due by now fired. Nested modal loops run
// inside as usual. Answers false when WM_QUIT was met (it stays pending).
bool run_until_idle();

// Paints the whole screen afresh, as if nothing had been drawn on it: every
// window's frame, background and client, at once and outside the queue.
// Tests compare the result with what the screen showed before.
void repaint_screen();

} // namespace corvane::user
