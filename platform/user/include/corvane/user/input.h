// Raw input: what the host (or a test, or the script) hands the platform.
// Events are queued as the hardware would queue them and become messages
// when the application's loop reads them.
#pragma once

#include "win16/user.h"

namespace corvane::user {

// A key press or release. A press while the key is already down is an
// auto-repeat (bit 30 of its lParam). The scan code follows from the key.
// `text_apart`: the host types the key's characters itself, through its
// keyboard layout, as raw_char input; TranslateMessage then makes only control
// characters (Enter, Backspace, Ctrl+letter) and Alt's menu characters of it.
void raw_key(UINT vk, bool down, bool text_apart = false);
// A character (ANSI) the host's keyboard layout typed: a WM_CHAR to the focus.
void raw_char(unsigned char c);
void raw_mouse_move(int x, int y);
// button 0 left, 1 right, 2 middle; at the current cursor position.
void raw_mouse_button(int button, bool down);
// The next press is no double click, however soon it comes (the script's clicks).
void forget_last_click();

// The classic PC scan code of a virtual key, and whether it is an extended key.
UINT scan_code_of(UINT vk, bool* extended = nullptr);

} // namespace corvane::user
