// The parts of a window's frame, for code that paints or tracks one of them.
#pragma once

#include "win16/user.h"

namespace corvane::user {

// Every rectangle is in window coordinates (0, 0 is the window's top-left
// corner); a part the window does not have is empty.
struct FrameLayout {
    int border = 0;  // thickness of the frame on each side
    RECT caption{};  // the caption bar without its bottom line
    RECT sys_box{};  // system-menu box
    RECT min_box{};  // minimise box
    RECT max_box{};  // maximise (or restore) box
    RECT menu_bar{}; // the menu bar, its bottom line included
    RECT vscroll{};  // the window's vertical scroll bar
    RECT hscroll{};  // the window's horizontal scroll bar
    RECT size_box{}; // the corner between both scroll bars
    RECT client{};
};

FrameLayout frame_layout(HWND hwnd);

// The 3D look may take over the frame of dialogs: the painter draws the frame
// band (not the caption, menu or scroll bars) and answers true, or answers
// false to leave it to the classic look.
using FramePainter = bool (*)(HWND hwnd, HDC window_dc, const FrameLayout& layout, bool active);
void set_frame_painter(FramePainter painter);

} // namespace corvane::user
