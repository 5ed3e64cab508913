// What the dialog, control and menu tests share: a fresh platform per test,
// keyboard and mouse input through the raw input queue, and a message pump.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/kernel/module.h"
#include "corvane/user/input.h"
#include "corvane/user/state.h"
#include "windows.h"

namespace dialogs_test {

class Platform : public ::testing::Test {
protected:
    void SetUp() override { corvane::user::reset_user(); }
    void TearDown() override { corvane::user::reset_user(); }
    static HINSTANCE app() { return corvane::kernel::main_instance(); }
};

// Modifier keys held around a key press.
enum Mod : unsigned { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };

inline void key(UINT vk, unsigned mods = None) {
    using corvane::user::raw_key;
    if (mods & Ctrl) {
        raw_key(VK_CONTROL, true);
    }
    if (mods & Shift) {
        raw_key(VK_SHIFT, true);
    }
    if (mods & Alt) {
        raw_key(VK_MENU, true);
    }
    raw_key(vk, true);
    raw_key(vk, false);
    if (mods & Alt) {
        raw_key(VK_MENU, false);
    }
    if (mods & Shift) {
        raw_key(VK_SHIFT, false);
    }
    if (mods & Ctrl) {
        raw_key(VK_CONTROL, false);
    }
}

// Each character as the keys that make it on a US keyboard.
inline void type(const std::string& text) {
    for (char c : text) {
        const UINT scan = VkKeyScan(static_cast<unsigned char>(c));
        key(scan & 0xFF, (scan & 0x100) ? Shift : None);
    }
}

// A left click at a point of a window's client area.
inline void click(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    corvane::user::raw_mouse_move(p.x, p.y);
    corvane::user::raw_mouse_button(0, true);
    corvane::user::raw_mouse_button(0, false);
}

// Runs the queue dry, giving `dialog` its keyboard, as a modeless dialog's loop does.
inline void pump(HWND dialog = HWND()) {
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (!dialog || !IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

inline std::string text_of(HWND hwnd) {
    char buf[512] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

} // namespace dialogs_test
