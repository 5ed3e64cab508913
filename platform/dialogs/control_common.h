// What every control does alike towards its parent and in drawing its text.
#pragma once

#include <string>

#include "win16/types.h"

namespace corvane::user {

// WM_CTLCOLOR to the control's parent; a parent that leaves it alone gets the
// look's answer. The DC's colours are set as the answer requires.
HBRUSH control_ctlcolor(HWND control, HDC dc, int type);
// WM_COMMAND to the parent: wParam the id, lParam MAKELPARAM(control, code).
void notify_parent(HWND control, int code);
// Draws a control's text with the prefix underline, greyed when disabled.
int draw_control_text(HDC dc, const std::string& text, RECT& rect, unsigned format, bool enabled);

} // namespace corvane::user
