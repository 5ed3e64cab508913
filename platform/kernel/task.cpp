// The task: the error mode, the one task there is, the fatal exits, the
// debugger's break, and Throw.
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "corvane/kernel/task.h"
#include "internal.h"
#include "win16/kernel.h"

namespace corvane::kernel {
namespace {

struct Task {
    UINT error_mode = 0;
    void (*fatal_box)(const char*) = nullptr;
};

// Built on the first call, so a hook set while other files are still initializing finds it ready.
Task& task() {
    static Task t;
    return t;
}

// A debugger that traces the process, as /proc tells.
bool traced() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // "TracerPid:" is 10 characters long, so atoi starts behind the colon and skips the
            // blank space there: 0 means that nobody traces.
            return std::atoi(line.c_str() + 10) != 0;
        }
    }
    return false;
}

} // namespace

void set_fatal_box_hook(void (*hook)(const char* text)) {
    task().fatal_box = hook;
}

namespace detail {

// Clears the error mode only; a fatal box hook stays set through a reset.
void reset_task() {
    task().error_mode = 0;
}

} // namespace detail
} // namespace corvane::kernel

using corvane::kernel::task;

UINT SetErrorMode(UINT mode) {
    UINT old = task().error_mode;
    task().error_mode = mode;
    return old;
}

UINT GetNumTasks(void) {
    return 1;
}

BOOL IsTask(HTASK htask) {
    return htask && htask == GetCurrentTask();
}

void FatalAppExit(UINT, LPCSTR message_text) {
    const char* text = message_text ? message_text : "";
    std::fprintf(stderr, "FatalAppExit: %s\n", text);
    // The text is on stderr before the hook runs, so it is not lost if the hook never returns.
    if (auto box = task().fatal_box) {
        box(text);
    }
    std::exit(corvane::kernel::kFatalExitStatus);
}

void FatalExit(int code) {
    std::fprintf(stderr, "FatalExit: code %d\n", code);
    std::exit(corvane::kernel::kFatalExitStatus);
}

void DebugBreak(void) {
    if (corvane::kernel::traced()) {
        std::raise(SIGTRAP);
    } else {
        std::fputs("DebugBreak: no debugger\n", stderr);
    }
}

// The Catch that filled the buffer must still be in an active function, and no frame in between
// may hold objects whose destructors have to run. A value of 0 arrives as 1, as longjmp rules.
void Throw(const CATCHBUF_ FAR* catch_buf, int throw_back) {
    std::longjmp(const_cast<CATCHBUF_*>(catch_buf)->jump, throw_back);
}
