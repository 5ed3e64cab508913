// What the dialog manager, the controls, menus and message boxes share inside USER.
#pragma once

#include <string>
#include <vector>

#include "win16/types.h"

struct MSG;

namespace corvane::user {

// Registers the dialog class and the control classes (USER start-up and reset).
void register_dialog_classes();
// Forgets every dialog, control, menu and clipboard record (platform reset).
void reset_dialogs();
void register_button_class();
void register_edit_class();
void register_static_class();
void register_listbox_class();
void register_scrollbar_class();
void register_combobox_class();
void register_menu_class();

// --- dialog.cpp ---
bool is_dialog(HWND hwnd);
// The dialog whose direct child `hwnd` is, or null.
HWND dialog_of(HWND hwnd);
// Focus moved to `new_focus` from or to a push button of `dialog`: the default
// frame follows the focus among push buttons and goes back to the dialog's
// default button otherwise.
void update_default_frame(HWND dialog, HWND new_focus);
// Focus to a control as dialog navigation gives it: edits select their text.
void dialog_move_focus(HWND dialog, HWND control);
// Dialog units of a dialog (or of the System font for any other window).
POINT dialog_base_units(HWND hwnd);

// --- clipboard.cpp ---
void reset_clipboard();
// The clipboard's text, or nothing; and text put on it (false when it cannot be).
bool clipboard_text(HWND hwnd, std::string& out);
bool set_clipboard_text(HWND hwnd, const std::string& text);

// --- filedlg.cpp ---
void reset_file_dialogs();

// --- control_look.cpp ---
void notify_dialog_created(HWND dialog);
void reset_look_brushes();

// --- controls ---
// WM_CTLCOLOR to the control's parent; a parent that leaves it alone gets the
// look's answer. The DC's colours are set as the answer requires.
HBRUSH control_ctlcolor(HWND control, HDC dc, int type);
// WM_COMMAND to the parent: wParam the id, lParam MAKELPARAM(control, code).
void notify_parent(HWND control, int code);
// The button's own click: auto check boxes toggle, auto radio buttons check
// themselves and clear the others of their group, then BN_CLICKED.
void button_click(HWND button);
bool is_push_button(HWND hwnd);
// Created with BS_DEFPUSHBUTTON (whatever the default frame does later).
bool is_initial_default_button(HWND hwnd);
std::string window_text(HWND hwnd);

// The list box procedure, for the combo box's drop-down list.
LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// From now on the list tells `combo` of its changes (whatever its LBS_NOTIFY).
void listbox_attach_combo(HWND list, HWND combo);

// The strings of a list box and its selection (for the window-tree dump).
std::vector<std::string> listbox_items(HWND hwnd, int* selected);

// Draws a control's text with the prefix underline, greyed when disabled.
int draw_control_text(HDC dc, const std::string& text, RECT& rect, unsigned format, bool enabled);

} // namespace corvane::user
