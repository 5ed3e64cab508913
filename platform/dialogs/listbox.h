// The list box, as the combo box and the window-tree dump use it.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

namespace corvane::user {

void register_listbox_class();
// The list box procedure, for the combo box's drop-down list.
LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// From now on the list tells `combo` of its changes (whatever its LBS_NOTIFY).
void listbox_attach_combo(HWND list, HWND combo);
// The strings of a list box and its selection (for the window-tree dump).
std::vector<std::string> listbox_items(HWND hwnd, int* selected);

} // namespace corvane::user
