// The dialog layer's start.
#pragma once

namespace corvane::user {

// Forgets every dialog, control, menu, accelerator and clipboard record, then
// registers the dialog class and the control classes ("Button", "Edit",
// "Static", "Listbox", "Scrollbar", "Combobox", "ComboLBox", the menu class)
// and installs the menu bar, scroll bar and window-tree hooks. It is USER's
// first start hook: it runs as USER starts and after every reset.
void start_dialogs();

} // namespace corvane::user
