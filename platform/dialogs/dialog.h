// What the controls and the dialog manager ask of each other's dialogs.
#pragma once

#include "win16/types.h"

namespace corvane::user {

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

} // namespace corvane::user
