// The scroll bar control's class, its state and the window scroll bars, for
// the frame code that lays out and paints a window's non-client area.
#pragma once

#include "win16/types.h"

namespace corvane::user {

void register_scrollbar_class();

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    UINT disabled = 0; // ESB_* arrows switched off
};

// The state of a window's SB_HORZ or SB_VERT bar (made on first use); null for a bad window.
ScrollState* window_scroll_state(HWND hwnd, int bar);
// `rect` is the bar in the coordinates of `window_dc` (a GetWindowDC).
void paint_window_scroll_bar(HWND hwnd, HDC window_dc, int bar, const RECT& rect);
// A press at screen point `pt` on the bar lying at `screen_rect`: tracks until release.
void track_window_scroll_bar(HWND hwnd, int bar, const RECT& screen_rect, POINT pt);
void forget_window_scroll_bars(HWND hwnd);

} // namespace corvane::user
