// The message trace: CORVANE_TRACE=msg prints every message sent, posted and
// dispatched on stderr, with its window, name and parameters.
#pragma once

#include <string>

#include "win16/user.h"

namespace corvane::user {

// Names a message for the trace. Messages from WM_USER on mean what the
// receiving window's class says, so they are named per class.
void register_message_name(UINT msg, const char* name, const char* class_name = nullptr);
// The name of a message as the trace prints it ("WM_PAINT", or "0x0401").
std::string message_name(UINT msg, HWND hwnd);

bool trace_enabled();
void set_trace(bool on);

} // namespace corvane::user
