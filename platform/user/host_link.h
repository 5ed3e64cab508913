// USER's side of the host: the host the platform runs on.
#pragma once

#include <memory>

#include "corvane/host/host.h"
#include "win16/types.h"

namespace corvane::user {

using corvane::host::Host;

// The host opened by platform_start, or null (tests that run without one).
Host* current_host();
// Replaces the host (tests put one of their own in; null: none).
void use_host(std::unique_ptr<Host> host);
// Shows the screen when it changed since it was last shown.
void present_screen();
// Moves the host's waiting events into the raw input queue.
void pump_host_events();

} // namespace corvane::user
