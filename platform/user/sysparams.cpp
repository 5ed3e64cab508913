// System metrics, system colours and their brushes, rectangle helpers.
#include <algorithm>

#include "wnd.h"

namespace corvane::user {

namespace {

// The classic default colour scheme.
constexpr COLORREF kDefaultColors[21] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 232), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};

constexpr int kColorCount = 21;

// Rebuilds the brushes in index order, so that sys_brushes[i] has the colour sys_colors[i]. The
// old brushes are deleted, so a handle obtained from sys_brush before a colour change must be
// fetched again afterwards.
void make_brushes() {
    auto& s = state();
    for (HBRUSH b : s.sys_brushes) {
        DeleteObject(b);
    }
    s.sys_brushes.clear();
    for (int i = 0; i < kColorCount; ++i) {
        s.sys_brushes.push_back(CreateSolidBrush(s.sys_colors[i]));
    }
}

} // namespace

void reset_sys_colors() {
    auto& s = state();
    std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), std::begin(s.sys_colors));
    s.sys_brushes.clear(); // GDI's reset took the old ones
    make_brushes();
}

HBRUSH sys_brush(int index) {
    auto& s = state();
    // Checked against the list itself, so a call made before the brushes exist gets a null brush.
    if (index < 0 || index >= static_cast<int>(s.sys_brushes.size())) {
        return HBRUSH();
    }
    return s.sys_brushes[static_cast<std::size_t>(index)];
}

// Finds a brush by colour. Several indices can share one colour and the lowest wins: with the
// default scheme RGB(192, 192, 192) gives the brush of index 0, the scroll bar's. A colour outside
// the scheme gives null, and no brush is created for it.
HBRUSH sys_brush_of(COLORREF color) {
    const auto& s = state();
    for (std::size_t i = 0; i < s.sys_brushes.size(); ++i) {
        if (s.sys_colors[i] == color) {
            return s.sys_brushes[i];
        }
    }
    return HBRUSH();
}

// A class brush is a brush, or a system colour index + 1.
HBRUSH class_brush(const WndClass* cls) {
    const WORD v = cls->background.value();
    if (v == 0) {
        return HBRUSH();
    }
    // Values 1 to 21 stand for colours 0 to 20: COLOR_WINDOW + 1 is 6 and gives sys_brush(5).
    // Anything larger is passed on as a brush handle.
    if (v <= kColorCount) {
        return sys_brush(v - 1);
    }
    return cls->background;
}

} // namespace corvane::user

using namespace corvane::user;

// The screen cases ask GDI alone and not state(), as start_user needs them while the desktop
// window is still being made. An index without a case answers 0.
int WINAPI GetSystemMetrics(int index) {
    const int sw = corvane::gdi::screen().width();
    const int sh = corvane::gdi::screen().height();
    switch (index) {
    case SM_CXSCREEN:
        return sw;
    case SM_CYSCREEN:
        return sh;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 18;
    case SM_CXFULLSCREEN:
        return sw;
    case SM_CYFULLSCREEN:
        // The screen less one caption: 460 on a screen 480 high. It has to follow SM_CYCAPTION if
        // that changes.
        return sh - 20;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 100;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXDOUBLECLK:
        // This and the cases below that read state() can change at run time, so callers should ask
        // again and not keep the answer.
        return state().double_click_cx;
    case SM_CYDOUBLECLK:
        return state().double_click_cy;
    case SM_CXICONSPACING:
        return state().icon_spacing_x;
    case SM_CYICONSPACING:
        return state().icon_spacing_y;
    case SM_SWAPBUTTON:
        return state().buttons_swapped ? 1 : 0;
    default:
        return 0;
    }
}

namespace {

BOOL CALLBACK send_win_ini_change(HWND hwnd, LPARAM) {
    SendMessage(hwnd, WM_WININICHANGE, 0, 0);
    // TRUE keeps EnumWindows going to the next window.
    return TRUE;
}

// The settings SystemParametersInfo keeps: the action that reads one (0:
// GetSystemMetrics does), the one that sets it, and the range it is kept in
// (0 to 1: a flag, any nonzero value TRUE).
struct Setting {
    UINT get;
    UINT set;
    // A pointer to member, so that one table row serves both reading and writing the value in
    // UserState.
    int UserState::*field;
    int low;
    int high;
};
// The largest value of a signed 16-bit int, used as the upper limit where a setting has no tighter
// one.
constexpr int kAny = 0x7FFF;
// The two icon spacing actions stand in both columns because one action reads and sets;
// SystemParametersInfo tells the two uses apart by its data pointer.
constexpr Setting kSettings[] = {
    {SPI_GETBEEP, SPI_SETBEEP, &UserState::beep_on, 0, 1},
    {SPI_GETKEYBOARDSPEED, SPI_SETKEYBOARDSPEED, &UserState::keyboard_speed, 0, 31},
    {SPI_GETKEYBOARDDELAY, SPI_SETKEYBOARDDELAY, &UserState::keyboard_delay, 0, 3},
    {SPI_ICONHORIZONTALSPACING, SPI_ICONHORIZONTALSPACING, &UserState::icon_spacing_x, 32, kAny},
    {SPI_ICONVERTICALSPACING, SPI_ICONVERTICALSPACING, &UserState::icon_spacing_y, 32, kAny},
    {SPI_GETSCREENSAVETIMEOUT, SPI_SETSCREENSAVETIMEOUT, &UserState::screen_save_timeout, 0, kAny},
    {SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE, &UserState::screen_save_active, 0, 1},
    {0, SPI_SETDOUBLECLKWIDTH, &UserState::double_click_cx, 0, kAny},
    {0, SPI_SETDOUBLECLKHEIGHT, &UserState::double_click_cy, 0, kAny},
};

// What a GET action answers, a BOOL or an int.
bool get_parameter(UINT action, int& value) {
    for (const Setting& k : kSettings) {
        // The first test keeps action 0 from matching the rows that have no GET action.
        if (k.get && k.get == action) {
            value = state().*k.field;
            return true;
        }
    }
    switch (action) {
    case SPI_GETBORDER:
        // The frame metric counts the one-pixel border, which this answer leaves out: 4 - 1 gives
        // 3.
        value = GetSystemMetrics(SM_CXFRAME) - 1;
        return true;
    case SPI_GETGRIDGRANULARITY:
        value = 0;
        return true;
    case SPI_GETICONTITLEWRAP:
    case SPI_GETFASTTASKSWITCH:
        value = TRUE;
        return true;
    case SPI_GETMENUDROPALIGNMENT:
        value = GetSystemMetrics(SM_MENUDROPALIGNMENT);
        return true;
    default:
        return false;
    }
}

// A SET action taking uParam.
bool set_parameter(UINT action, UINT param) {
    for (const Setting& k : kSettings) {
        if (k.set == action) {
            // The limit to kAny is applied while the value is still unsigned. A huge param
            // converted to int first could turn negative and end at the low limit instead of the
            // high one.
            state().*k.field =
                k.high == 1 ? (param != 0)
                            : std::clamp(static_cast<int>(std::min<UINT>(param, kAny)), k.low, k.high);
            return true;
        }
    }
    switch (action) {
    case SPI_SETDOUBLECLICKTIME:
        SetDoubleClickTime(param);
        return true;
    case SPI_SETMOUSEBUTTONSWAP:
        SwapMouseButton(param != 0);
        return true;
    default:
        return false;
    }
}

} // namespace

// Tries the actions with special data first, then the GET actions, then the SET actions, and
// answers FALSE if none takes it. A GET without data also fails. Setting a value counts as a
// change even if it equals the old one.
BOOL WINAPI SystemParametersInfo(UINT action, UINT param, void FAR* data, UINT win_ini) {
    auto& s = state();
    bool changed = false;
    if (action == SPI_GETMOUSE || action == SPI_SETMOUSE) {
        if (!data) {
            return FALSE;
        }
        // The mouse setting is three ints, so data must have room for all three.
        int* values = static_cast<int*>(data);
        if (action == SPI_GETMOUSE) {
            std::copy(s.mouse_params, s.mouse_params + 3, values);
        } else {
            std::copy(values, values + 3, s.mouse_params);
            changed = true;
        }
    } else if (action == SPI_GETICONTITLELOGFONT) {
        if (!data) {
            return FALSE;
        }
        *static_cast<LOGFONT*>(data) = icon_title_logfont();
    } else if ((action == SPI_ICONHORIZONTALSPACING || action == SPI_ICONVERTICALSPACING) &&
               !data) {
        // Without data the spacing is set from param. With data the same action falls through to
        // get_parameter and is read.
        changed = set_parameter(action, param);
    } else if (int value = 0; get_parameter(action, value)) {
        if (!data) {
            return FALSE;
        }
        *static_cast<int*>(data) = value;
    } else if (!(changed = set_parameter(action, param))) {
        return FALSE;
    }
    // The broadcast comes last, so a window that asks for the setting while handling the message
    // gets the new value.
    if (changed && (win_ini & SPIF_SENDWININICHANGE)) {
        EnumWindows(send_win_ini_change, 0);
    }
    return TRUE;
}

COLORREF WINAPI GetSysColor(int index) {
    if (index < 0 || index >= kColorCount) {
        // 0 is also black, so the answer does not tell a bad index from a black colour.
        return 0;
    }
    return state().sys_colors[index];
}

// Stores all the colours before it rebuilds the brushes and sends any message, so each window that
// hears of the change sees the complete new scheme. Indices outside the table are skipped and the
// others still count.
void WINAPI SetSysColors(int count, const int FAR* indices, const COLORREF FAR* colors) {
    auto& s = state();
    if (count <= 0 || !indices || !colors) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (indices[i] >= 0 && indices[i] < kColorCount) {
            s.sys_colors[indices[i]] = colors[i];
        }
    }
    make_brushes();
    // The handles are copied first because a window's procedure may create or destroy windows
    // during SendMessage, which would change the list of children under the loop.
    std::vector<HWND> tops;
    for (Window* t : s.desktop->children) {
        tops.push_back(t->handle);
    }
    for (HWND t : tops) {
        SendMessage(t, WM_SYSCOLORCHANGE, 0, 0);
    }
    InvalidateRect(HWND(), nullptr, TRUE);
    // Walks the current list, not the copied handles, so windows created during the messages are
    // included and destroyed ones are not touched.
    for (Window* t : s.desktop->children) {
        frame_needs_paint(t);
    }
}

// ---------------------------------------------------------------------------
// Rectangles
// ---------------------------------------------------------------------------

void WINAPI SetRect(RECT FAR* r, int left, int top, int right, int bottom) {
    if (r) {
        *r = RECT{left, top, right, bottom};
    }
}

void WINAPI SetRectEmpty(RECT FAR* r) {
    if (r) {
        *r = RECT{0, 0, 0, 0};
    }
}

BOOL WINAPI CopyRect(RECT FAR* dst, const RECT FAR* src) {
    if (!dst || !src) {
        return FALSE;
    }
    *dst = *src;
    return TRUE;
}

// Moves each edge outwards, or inwards for negative amounts. Edges may cross: { 0, 0, 10, 10 } by
// -6 gives { 6, 6, 4, 4 }, which IsRectEmpty calls empty.
void WINAPI InflateRect(RECT FAR* r, int dx, int dy) {
    if (!r) {
        return;
    }
    r->left -= dx;
    r->top -= dy;
    r->right += dx;
    r->bottom += dy;
}

void WINAPI OffsetRect(RECT FAR* r, int dx, int dy) {
    if (!r) {
        return;
    }
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

BOOL WINAPI IsRectEmpty(const RECT FAR* r) {
    // Crossed edges count as empty, as do zero width or height and a null pointer.
    return !r || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE;
}

BOOL WINAPI IntersectRect(RECT FAR* dst, const RECT FAR* a, const RECT FAR* b) {
    if (!dst || !a || !b) {
        return FALSE;
    }
    // Built apart from dst, so dst may be the same rectangle as a or b. Rectangles that only touch
    // give an empty result: right edge 10 against left edge 10 leaves no width.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                 std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL WINAPI UnionRect(RECT FAR* dst, const RECT FAR* a, const RECT FAR* b) {
    if (!dst || !a || !b) {
        return FALSE;
    }
    // An empty rectangle must not take part in the minimum and maximum: { 0, 0, 0, 0 } joined with
    // { 50, 50, 60, 60 } would otherwise stretch to the origin.
    const bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Cuts b from a where the rest is still one rectangle: { 0, 0, 100, 50 } less { 60, 0, 120, 50 }
// gives { 0, 0, 60, 50 }. A hole, a corner or a middle strip leaves a whole.
BOOL WINAPI SubtractRect(RECT FAR* dst, const RECT FAR* a, const RECT FAR* b) {
    if (!dst || !a || !b) {
        return FALSE;
    }
    RECT r = *a;
    RECT i;
    if (IntersectRect(&i, a, b)) {
        // Only a cut that leaves a rectangle shrinks it.
        if (i.top == r.top && i.bottom == r.bottom) {
            if (i.left == r.left) {
                // If b covers a entirely, this branch moves left onto right, and the empty test
                // below then answers FALSE.
                r.left = i.right;
            } else if (i.right == r.right) {
                r.right = i.left;
            }
        } else if (i.left == r.left && i.right == r.right) {
            if (i.top == r.top) {
                r.top = i.bottom;
            } else if (i.bottom == r.bottom) {
                r.bottom = i.top;
            }
        }
    }
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL WINAPI EqualRect(const RECT FAR* a, const RECT FAR* b) {
    if (!a || !b) {
        return FALSE;
    }
    // Compares coordinates only, so two empty rectangles at different places are not equal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
               ? TRUE
               : FALSE;
}

BOOL WINAPI PtInRect(const RECT FAR* r, POINT p) {
    // The right and bottom edges lie outside: { 0, 0, 10, 10 } holds (9, 9) but not (10, 5).
    // Neighbouring rectangles therefore never both claim a point.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}
