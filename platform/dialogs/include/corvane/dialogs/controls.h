// The dialog manager's and the controls' part of USER's start.
#pragma once

namespace corvane::user {

// Forgets every dialog, control, menu, accelerator and clipboard record, then
// registers the dialog class and the control classes ("Button", "Edit",
// "Static", "Listbox", "Scrollbar", "Combobox", "ComboLBox", the menu class)
// and installs the menu bar, scroll bar, window-tree and script hooks. USER
// runs it as it starts and after every reset, before the start hooks.
void start_dialogs();

} // namespace corvane::user
