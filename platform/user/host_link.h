// USER's side of the host: the host the platform runs on and the script's wait.
#pragma once

#include "corvane/host/host.h"
#include "win16/types.h"

namespace corvane::user {

using corvane::host::Host;

// The host opened by platform_start, or null (tests that run without one).
Host* current_host();
// Shows the screen when it changed since it was last shown.
void present_screen();
// Moves the host's waiting events into the raw input queue.
void pump_host_events();
// Milliseconds until a running `wait MS` of the script ends on the real
// clock, or -1 when none runs.
int script_wait_ms();

} // namespace corvane::user
