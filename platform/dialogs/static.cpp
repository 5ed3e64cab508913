// The Static class: text (left, centred, right, with word wrap), icons, and
// filled or framed rectangles.
#include <string>

#include "control_base.h"
#include "control_common.h"
#include "corvane/user/draw_util.h"
#include "corvane/user/window_text.h"
#include "static.h"
#include "windows.h"

namespace corvane::user {

namespace {

struct StaticData {
    HFONT font;
    HICON icon;
};

ControlTable<StaticData> g_statics;

// The low four bits hold one kind as a number, not as separate flags. Options such as SS_NOPREFIX
// lie above them and are tested on the full style.
UINT kind_of(HWND hwnd) {
    return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F);
}

// SS_ICON: the text names the icon, by ordinal (0xFF, low byte, high byte) or by name.
HICON icon_from_text(HINSTANCE inst, LPCSTR text) {
    if (!text || !text[0]) {
        return HICON();
    }
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (b[0] == 0xFF) {
        // A zero here is also the end of the string, so the byte after it must not be read.
        if (b[1] == 0) {
            return HICON();
        }
        // The low byte comes first: 0xFF, 0x2C, 0x01 gives 0x012C, icon 300.
        const WORD ordinal = static_cast<WORD>(b[1] | (b[2] << 8));
        return LoadIcon(inst, MAKEINTRESOURCE(ordinal));
    }
    return LoadIcon(inst, text);
}

// Fits the control to the system icon size and leaves its position alone. A null icon keeps the
// present size.
void size_to_icon(HWND hwnd, HICON icon) {
    if (icon) {
        SetWindowPos(hwnd, HWND(), 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Rectangles and frames use system colours and return early, without asking for control colours.
// Icons and text first get the background brush from control_ctlcolor.
void paint(HWND hwnd, HDC dc, const StaticData& s) {
    RECT client;
    GetClientRect(hwnd, &client);
    const LONG style = GetWindowLong(hwnd, GWL_STYLE);
    const UINT kind = kind_of(hwnd);
    switch (kind) {
    case SS_BLACKRECT:
        fill_rect(dc, client, GetSysColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        fill_rect(dc, client, GetSysColor(COLOR_BACKGROUND));
        return;
    case SS_WHITERECT:
        fill_rect(dc, client, GetSysColor(COLOR_WINDOW));
        return;
    case SS_BLACKFRAME:
        frame_rect(dc, client, GetSysColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        frame_rect(dc, client, GetSysColor(COLOR_BACKGROUND));
        return;
    case SS_WHITEFRAME:
        frame_rect(dc, client, GetSysColor(COLOR_WINDOW));
        return;
    default:
        break;
    }
    HBRUSH ground = control_ctlcolor(hwnd, dc, CTLCOLOR_STATIC);
    FillRect(dc, &client, ground);
    if (kind == SS_ICON) {
        if (s.icon) {
            DrawIcon(dc, 0, 0, s.icon);
        }
        return;
    }
    unsigned format = DT_EXPANDTABS;
    switch (kind) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        // Assigns instead of adding, so this kind also drops DT_EXPANDTABS: one line, with neither
        // wrapping nor tab expansion.
        format = DT_LEFT | DT_SINGLELINE;
        break;
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    // Without DT_NOPREFIX, an `&` in the text underlines the next character instead of being
    // shown.
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    const SelectScope font(dc, s.font);
    // Transparent mode keeps the text from painting its own background over the brush colour; the
    // old mode is put back afterwards.
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    draw_control_text(dc, window_text(hwnd), client, format, IsWindowEnabled(hwnd));
    SetBkMode(dc, old_mode);
}

LRESULT static_message(HWND hwnd, StaticData& s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        if (kind_of(hwnd) == SS_ICON) {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The icon is looked up in the creating instance, from the text passed at creation.
            s.icon = icon_from_text(cs->hInstance, cs->lpszName);
            size_to_icon(hwnd, s.icon);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Passes mouse hits on to the window underneath, so a label never takes a click meant for
        // its parent.
        return HTTRANSPARENT;
    case STM_SETICON: {
        // The previous icon is handed back to the sender and not destroyed here. The new one shows
        // only if the style is SS_ICON, since paint() draws it for no other kind.
        const HICON old = s.icon;
        s.icon = HICON(wParam);
        size_to_icon(hwnd, s.icon);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old.value();
    }
    case STM_GETICON:
        return s.icon.value();
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

constexpr ControlClass<StaticData> kStatic{.paint = paint,
                                           .message = static_message,
                                           .repaint_on_text = true,
                                           .class_name = "Static",
                                           .class_style = CS_GLOBALCLASS};

} // namespace

void register_static_class() {
    register_control<g_statics, kStatic>();
}

} // namespace corvane::user
