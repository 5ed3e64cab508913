// The button control, as the dialog manager and the control start see it.
#pragma once

#include "win16/types.h"

namespace corvane::user {

void register_button_class();
// The button's own click: auto check boxes toggle, auto radio buttons check
// themselves and clear the others of their group, then BN_CLICKED.
void button_click(HWND button);
bool is_push_button(HWND hwnd);
// Created with BS_DEFPUSHBUTTON (whatever the default frame does later).
bool is_initial_default_button(HWND hwnd);

} // namespace corvane::user
