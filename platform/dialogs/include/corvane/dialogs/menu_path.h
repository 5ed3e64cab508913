// Choosing a menu item by its path, as a user would with the mouse.
#pragma once

#include <string>

#include "win16/types.h"

namespace corvane::user {

// Picks the item through the real menu of `main_window` ("Dialog/Open..."):
// clicks its bar item and queues the choices of the popups that open. False,
// with `error` set, for a path that names no item.
bool choose_menu_path(HWND main_window, const std::string& path, std::string& error);

} // namespace corvane::user
