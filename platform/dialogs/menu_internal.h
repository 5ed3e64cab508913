// What the control start, accelerators and the frame code need of the menus.
#pragma once

#include "win16/types.h"

namespace corvane::user {

void register_menu_class();

// The flags of the item with command `id` in `menu` or its popups, and the
// menu that holds it; false when there is none.
bool menu_item_state(HMENU menu, UINT id, UINT& flags, HMENU& holder);
// The menu under `root` that holds `popup`, and its position there.
bool popup_parent(HMENU root, HMENU popup, HMENU& parent, int& pos);
void forget_system_menu(HWND hwnd);
void reset_menus();
void reset_accelerators();

} // namespace corvane::user
