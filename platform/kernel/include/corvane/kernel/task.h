// The task's end and its error mode, as the layers above take part in them.
#pragma once

namespace corvane::kernel {

// Shows FatalAppExit's text to the user in a system-modal box and returns
// once it is answered; the window layer sets it. Without one the text goes
// to standard error only. One hook.
void set_fatal_box_hook(void (*hook)(const char* text));

// The exit status of a program that FatalAppExit or FatalExit ended.
constexpr int kFatalExitStatus = 3;

} // namespace corvane::kernel
