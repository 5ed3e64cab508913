// DefWindowProc: what a window does with a message its own procedure leaves
// alone, and CallWindowProc for subclassing.
#include <algorithm>
#include <cstring>

#include "corvane/user/draw_scope.h"
#include "corvane/user/state.h"
#include "wnd.h"

namespace corvane::user {

namespace {

// Gives each message its default effect: the non-client handler is asked first, and what it leaves
// goes through one switch, where messages not listed return 0. Many defaults work by sending
// further messages: Alt keys become WM_SYSCOMMAND for the top-level window, and a position change
// becomes WM_MOVE and WM_SIZE. Those handlers run before the send returns and may destroy the
// window. CallWindowProc is the other entry, running a procedure the caller names.
LRESULT key_default(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* top = top_level_of(w);
    // Bit 29 is set while Alt is held. F10 also arrives as a system key but without it, hence the
    // separate test.
    const bool alt = (lParam >> 29) & 1;
    switch (msg) {
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && alt && top) {
            send(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt (or F10) pressed and let go with no other key or click between opens the menu.
        if (state().lone_key == wParam && top) {
            // Cleared before sending, so a key release handled while the menu is open doesn't find
            // it and open the menu again.
            state().lone_key = 0;
            send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt+Tab and Alt+Esc switch windows, so their characters must not be looked up in the
        // menu. Others go along in lParam as the letter to find.
        if (alt && top && wParam != VK_TAB && wParam != VK_ESCAPE) {
            send(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT erase_background(Window* w, HDC dc) {
    const HBRUSH brush = class_brush(w->cls);
    // With no class brush, 0 tells the sender that the background was not erased.
    if (!brush) {
        return 0;
    }
    // The client rectangle is moved to start at 0,0, as the DC expects: 10,30 to 110,80 becomes
    // 0,0 to 100,50.
    RECT r{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    FillRect(dc, &r, brush);
    return 1;
}

} // namespace

} // namespace corvane::user

using namespace corvane::user;

LRESULT WINAPI DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    bool handled = false;
    const LRESULT nc = nc_default(w, msg, wParam, lParam, handled);
    if (handled) {
        return nc;
    }
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A name can be an integer resource id instead of a pointer, and reading that as a string
        // would crash. Returning TRUE lets creation go on.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            w->text = cs->lpszName;
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text ? text : "";
        // WS_CAPTION is made of two bits, so both are compared; a plain test would also accept a
        // window with only a border.
        if ((w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_MINIMIZE)) {
            frame_needs_paint(w);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) {
            return 0;
        }
        // wParam counts the terminator: with room for 5, "Hello" is cut to "Hell" and 4 is
        // returned. Zero was turned away above because subtracting 1 would wrap.
        const std::size_t n = std::min<std::size_t>(wParam - 1u, w->text.size());
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        // WM_PAINT keeps coming while an update region remains, so a paint has to begin and end
        // even if nothing is drawn.
        const PaintScope validate(hwnd);
        return 0;
    }
    case WM_ERASEBKGND:
        return erase_background(w, HDC(static_cast<WORD>(wParam)));
    case WM_ICONERASEBKGND:
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) {
            return 0;
        }
        if (!(wp->flags & SWP_NOMOVE)) {
            send(w, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
        }
        // The window is looked up again because the WM_MOVE handler may have destroyed it. A frame
        // change counts as a resize, since the client area can change while the outer size stays.
        if ((w = window_from(hwnd)) &&
            (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED))) {
            // Minimized is tested first, so a window with both bits set reports SIZE_MINIMIZED.
            const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                                : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                           : SIZE_RESTORED;
            send(w, WM_SIZE, kind,
                 MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                            static_cast<WORD>(w->client.bottom - w->client.top)));
        }
        return 0;
    }
    case WM_MOUSEACTIVATE:
        if ((w->style & WS_CHILD) && w->parent) {
            // The parent decides first, and any nonzero answer is final. A parent that defaults
            // too asks its own parent in turn.
            const LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) {
                return r;
            }
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        if ((w->style & WS_CHILD) && w->parent && send(w->parent, WM_SETCURSOR, wParam, lParam)) {
            return TRUE;
        }
        if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        // A sizing border shows the arrows of the way it sizes.
        switch (static_cast<SHORT>(LOWORD(lParam))) {
        case HTLEFT:
        case HTRIGHT:
            SetCursor(LoadCursor(HINSTANCE(), IDC_SIZEWE));
            return TRUE;
        case HTTOP:
        case HTBOTTOM:
            SetCursor(LoadCursor(HINSTANCE(), IDC_SIZENS));
            return TRUE;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
            SetCursor(LoadCursor(HINSTANCE(), IDC_SIZENWSE));
            return TRUE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
            SetCursor(LoadCursor(HINSTANCE(), IDC_SIZENESW));
            return TRUE;
        default:
            // FALSE although a cursor was set: a child that asked its parent then goes on to
            // choose its own.
            SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
            return FALSE;
        }
    case WM_ACTIVATE:
        // A minimized window has no use for the keyboard, so it becomes active without taking the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
            SetFocus(hwnd);
        }
        return 0;
    case WM_SETREDRAW:
        // Redrawing off: the window counts as hidden, its pixels stay; the
        // program invalidates it when it turns redrawing back on.
        if (wParam) {
            set_style(w, w->style | WS_VISIBLE);
        } else {
            set_style(w, w->style & ~WS_VISIBLE);
        }
        // Done after the style bit changes, so the clips are worked out with the new visibility.
        refresh_dc_clips();
        return 0;
    case WM_CANCELMODE:
        // Another window's capture is left alone.
        if (GetCapture() == hwnd) {
            ReleaseCapture();
        }
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return key_default(w, msg, wParam, lParam);
    case WM_QUERYENDSESSION:
    // These ask for consent; the 0 of the default case would refuse it.
    case WM_QUERYOPEN:
        return TRUE;
    default:
        return 0;
    }
}

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = window_from(hwnd);
    if (!proc) {
        return 0;
    }
    // A handle with no window behind it still reaches the procedure, called directly because
    // call_proc needs a window.
    if (!w) {
        return proc(hwnd, msg, wParam, lParam);
    }
    return call_proc(proc, w, msg, wParam, lParam);
}
