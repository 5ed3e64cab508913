// The menu bar and the window scroll bars as the frame code sees them.
//
// USER's frame code reserves the room for a window's menu bar and scroll
// bars, answers their hit tests and asks the menu and scroll bar code, through
// these hooks, to measure, paint and track them. A window has a menu bar when
// it is not a child and holds a menu (given to CreateWindow, loaded from its
// class's menu name, or set by SetMenu).
#pragma once

#include "win16/user.h"

namespace corvane::user {

struct MenuBarHooks {
    // Height of the bar of `menu` on a window `width` pixels wide (its bottom line included).
    int (*height)(HWND hwnd, HMENU menu, int width) = nullptr;
    // Paints the bar into `bar` (window coordinates of the window DC `dc`).
    void (*paint)(HWND hwnd, HMENU menu, HDC dc, const RECT& bar) = nullptr;
    // A non-client mouse message on HTMENU or HTSYSMENU (screen point); true: taken.
    bool (*nc_mouse)(HWND hwnd, UINT msg, int hit, POINT screen) = nullptr;
    // SC_KEYMENU (lParam the character, 0 for Alt or F10 alone) and SC_MOUSEMENU.
    bool (*sys_command)(HWND hwnd, UINT command, LPARAM lParam) = nullptr;
    // The class menu of a new window (CreateWindow without a menu).
    HMENU (*load)(HINSTANCE instance, LPCSTR name) = nullptr;
    // The window is being destroyed with its menu.
    void (*destroy)(HWND hwnd, HMENU menu) = nullptr;
};

void set_menu_bar_hooks(const MenuBarHooks& hooks);
const MenuBarHooks& menu_bar_hooks();

// The menu a window holds (not for child windows, whose menu argument is their id).
HMENU window_menu(HWND hwnd);
// Stores the menu and recomputes the frame; false for a child or a bad window.
bool set_window_menu(HWND hwnd, HMENU menu);

struct ScrollBarHooks {
    // Paints the window's own bar (SB_HORZ or SB_VERT) into `rect` (window coordinates).
    void (*paint)(HWND hwnd, int bar, HDC dc, const RECT& rect) = nullptr;
    // A non-client mouse message on HTHSCROLL or HTVSCROLL (screen point); true: taken.
    bool (*nc_mouse)(HWND hwnd, UINT msg, int hit, POINT screen) = nullptr;
    // The window is being destroyed: forget its bars.
    void (*destroy)(HWND hwnd) = nullptr;
};

void set_scroll_bar_hooks(const ScrollBarHooks& hooks);
const ScrollBarHooks& scroll_bar_hooks();

} // namespace corvane::user
