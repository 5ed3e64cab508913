// Input that arrives when the queue is idle: the script driver, which lives
// above USER and installs itself here. The queue's reader asks it for its
// next lines as it asks the host for events; the program's start hands it the
// script named on the command line.
#pragma once

#include <string>

#include "win16/types.h"

namespace corvane::user {

struct IdleInput {
    // Starts a script from its text; `name` is used in messages.
    void (*load)(const std::string& text, const std::string& name) = nullptr;
    bool (*active)() = nullptr;
    bool (*failed)() = nullptr;
    // Runs lines until one has queued input or waits; false when it has ended.
    bool (*step)() = nullptr;
    // Milliseconds until a running wait ends on the real clock, or -1.
    int (*wait_ms)() = nullptr;
};

void set_idle_input(const IdleInput& source);
// The installed source, or null when the program has none.
const IdleInput* idle_input();

// The earliest time before `until` at which a timer comes due after `after`,
// or `until` when none does.
DWORD next_timer_due(DWORD after, DWORD until);

} // namespace corvane::user
