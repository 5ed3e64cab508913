// A window's text as a string, for the platform's own code.
#pragma once

#include <string>

#include "win16/types.h"

namespace corvane::user {

// GetWindowText in full; empty for a bad window.
std::string window_text(HWND hwnd);

} // namespace corvane::user
