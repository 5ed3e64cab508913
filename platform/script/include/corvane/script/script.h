// The script driver: commands read between messages, one a line.
//
//   key KEYS, down KEYS, up KEYS, repeat KEYS N, type TEXT
//   click X Y, dblclick X Y, rclick X Y, move X Y, drag X1 Y1 X2 Y2
//   command ID, menu PATH, wait [MS], shot FILE, shotwin FILE, tree FILE, quit
//   repaint (the whole screen painted afresh, as by repaint_screen)
//
// KEYS is a key name with modifiers joined by '+': ctrl+shift+tab, alt+d, f6.
// Lines run when the program's message loop finds the queue idle, so input
// reaches whatever loop runs then (a modal dialog's, a menu's) as a user's would.
#pragma once

#include <functional>
#include <string>

#include "win16/user.h"

namespace corvane::user {

// Starts a script from its text; `name` is used in messages.
void load_script(const std::string& text, const std::string& name);
// A script whose lines come from `next` one at a time, each asked for when
// the program is idle and the line before has been handled; `next` answers
// false at the end. Tests make and check input as the program runs with it.
using ScriptSource = std::function<bool(std::string& line)>;
void load_script_source(ScriptSource next, const std::string& name);
bool script_active();
bool script_failed();
// Milliseconds until a running `wait MS` ends on the real clock, or -1 when
// none runs.
int script_wait_ms();

// Runs script lines until one has queued input or waits; false when the
// script has ended (or there is none).
bool run_script_step();

// Virtual key and modifier state for a key name ("tab", "f6", "a", "ctrl+x"):
// false for an unknown name.
struct KeySpec {
    UINT vk = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};
bool parse_key_spec(const std::string& keys, KeySpec& out);

} // namespace corvane::user
