// The flat classic look of dialogs and controls, and the choice of look per window.
#include "corvane/dialogs/control_look.h"

#include <map>

#include "corvane/user/draw_util.h"
#include "dialogs_state.h"
#include "look_internal.h"
#include "windows.h"

namespace corvane::user {

// One look object serves every caller, so the reference stays valid for as long as the program
// runs.
const ControlLook& flat_look() {
    static const FlatLook look;
    return look;
}

// The selector is asked on each call, so a new one takes effect at the next drawing or measuring.
// When none is set, or it returns null for this window, the flat look is used.
const ControlLook& control_look(HWND hwnd) {
    if (const LookSelector selector = dialogs_state().look_selector) {
        if (const ControlLook* look = selector(hwnd)) {
            return *look;
        }
    }
    return flat_look();
}

// Null takes the selector away and gives every window the flat look.
void set_look_selector(LookSelector selector) {
    dialogs_state().look_selector = selector;
}

void set_dialog_created_hook(DialogCreatedHook hook) {
    dialogs_state().dialog_created = hook;
}

void notify_dialog_created(HWND dialog, bool wants_3d) {
    if (const DialogCreatedHook hook = dialogs_state().dialog_created) {
        hook(dialog, wants_3d);
    }
}

namespace {

std::map<int, CachedBrush>& brush_cache() {
    return dialogs_state().brushes;
}

} // namespace

// The brush belongs to the system or to the cache, so callers must not delete it. They should ask
// again each time instead of keeping it, because a changed system colour gets a new brush.
HBRUSH sys_color_brush(int index) {
    const COLORREF color = GetSysColor(index);
    // The classic colours have stock brushes; only other colours need one of our own.
    struct Stock {
        COLORREF color;
        int object;
    };
    static const Stock stock[] = {{RGB(255, 255, 255), WHITE_BRUSH},
                                  {RGB(192, 192, 192), LTGRAY_BRUSH},
                                  {RGB(128, 128, 128), GRAY_BRUSH},
                                  {RGB(0, 0, 0), BLACK_BRUSH}};
    for (const Stock& s : stock) {
        if (s.color == color) {
            return HBRUSH(GetStockObject(s.object));
        }
    }
    auto& cache = brush_cache();
    auto it = cache.find(index);
    if (it != cache.end()) {
        // The cache is keyed by colour index, so the stored colour shows whether the brush still
        // fits. After a change of the system colour the old brush is deleted before its entry
        // goes, or its handle would be lost.
        if (it->second.color == color) {
            return it->second.brush;
        }
        DeleteObject(it->second.brush);
        cache.erase(it);
    }
    HBRUSH brush = CreateSolidBrush(color);
    cache[index] = CachedBrush{color, brush};
    return brush;
}

// After a platform reset the handles are gone with everything else.
RECT FlatLook::push_button(HDC dc, const RECT& r, const ButtonFace& face) const {
    const COLORREF frame = sys_color(COLOR_WINDOWFRAME);
    const COLORREF light = sys_color(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = sys_color(COLOR_BTNSHADOW);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Below 4 pixels there is no room for a frame and an edge on both sides, so only the face is
    // filled.
    if (w < 4 || h < 4) {
        fill_rect(dc, r, sys_color(COLOR_BTNFACE));
        return r;
    }
    // The black frame leaves its four corner pixels to the ground.
    hline(dc, r.left + 1, r.right - 1, r.top, frame);
    hline(dc, r.left + 1, r.right - 1, r.bottom - 1, frame);
    vline(dc, r.left, r.top + 1, r.bottom - 1, frame);
    vline(dc, r.right - 1, r.top + 1, r.bottom - 1, frame);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // A default button gets a second frame ring and its face shrinks by one pixel a side. With a
    // width of 40 the face runs from 2 to 38 instead of 1 to 39, and the returned area from 4 to
    // 36.
    if (face.is_default) {
        frame_rect(dc, in, frame);
        in = RECT{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    }
    fill_rect(dc, in, sys_color(COLOR_BTNFACE));
    if (face.pressed) {
        hline(dc, in.left, in.right, in.top, shadow);
        vline(dc, in.left, in.top, in.bottom, shadow);
    } else {
        edge(dc, in, 2, light, shadow);
    }
    // The area left for the caption is the same pressed or not; this function does not shift it.
    return RECT{in.left + 2, in.top + 2, in.right - 2, in.bottom - 2};
}

// A check of 1 draws the cross and 2 fills the box with the button face colour; other values leave
// it empty.
void FlatLook::check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const {
    const COLORREF frame = enabled ? sys_color(COLOR_WINDOWFRAME) : sys_color(COLOR_GRAYTEXT);
    const RECT box{x, y, x + kCheckBoxSize, y + kCheckBoxSize};
    fill_rect(dc, box, check == 2 ? sys_color(COLOR_BTNFACE) : sys_color(COLOR_WINDOW));
    frame_rect(dc, box, frame);
    if (pressed) {
        frame_rect(dc, RECT{x + 1, y + 1, x + kCheckBoxSize - 1, y + kCheckBoxSize - 1}, frame);
    }
    if (check == 1) {
        // Draws both diagonals at once, one pixel of each per row. The first and last rows are
        // left out because they belong to the frame.
        for (int i = 1; i < kCheckBoxSize - 1; ++i) {
            SetPixel(dc, x + i, y + i, frame);
            SetPixel(dc, x + kCheckBoxSize - 1 - i, y + i, frame);
        }
    }
}

namespace {

// Each string is one row of a 12 by 12 picture. An X takes the colour given to draw_pattern, and
// the three circles share one origin so that they fit inside each other.
const std::initializer_list<const char*> kCircleOuter = {
    "....XXXX....", "..XX....XX..", ".X........X.", ".X........X.", "X..........X", "X..........X",
    "X..........X", "X..........X", ".X........X.", ".X........X.", "..XX....XX..", "....XXXX....",
};
const std::initializer_list<const char*> kCircleInside = {
    "............", "....XXXX....", "..XXXXXXXX..", "..XXXXXXXX..", ".XXXXXXXXXX.", ".XXXXXXXXXX.",
    ".XXXXXXXXXX.", ".XXXXXXXXXX.", "..XXXXXXXX..", "..XXXXXXXX..", "....XXXX....", "............",
};
const std::initializer_list<const char*> kCircleInnerRing = {
    "............", "....XXXX....", "..XX....XX..", "..X......X..", ".X........X.", ".X........X.",
    ".X........X.", ".X........X.", "..X......X..", "..XX....XX..", "....XXXX....", "............",
};
} // namespace

const std::initializer_list<const char*> kCheckMark = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
const std::initializer_list<const char*> kRadioDot = {".XX.", "XXXX", "XXXX", ".XX."};

// The inside is painted first and the rings and dot over it. The dot is 4 pixels wide, so an
// offset of 4 centres it in the 12: 4 + 4 + 4.
void FlatLook::radio_button(HDC dc, int x, int y, bool checked, bool pressed, bool enabled) const {
    const COLORREF frame = enabled ? sys_color(COLOR_WINDOWFRAME) : sys_color(COLOR_GRAYTEXT);
    draw_pattern(dc, x, y, kCircleInside, {{'X', sys_color(COLOR_WINDOW)}});
    draw_pattern(dc, x, y, kCircleOuter, {{'X', frame}});
    if (pressed) {
        draw_pattern(dc, x, y, kCircleInnerRing, {{'X', frame}});
    }
    if (checked) {
        draw_pattern(dc, x + 4, y + 4, kRadioDot, {{'X', frame}});
    }
}

void FlatLook::group_frame(HDC dc, const RECT& frame) const {
    frame_rect(dc, frame, sys_color(COLOR_WINDOWFRAME));
}

void FlatLook::field_frame(HDC dc, const RECT& rect) const {
    frame_rect(dc, rect, sys_color(COLOR_WINDOWFRAME));
}

void FlatLook::arrow_glyph(HDC dc, const RECT& r, Arrow dir, COLORREF color) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A 16 by 16 area gives 4 rows, 1, 3, 5 and 7 pixels wide. The minimum of 1 keeps a dot
    // visible in a tiny button.
    const int size = std::max(1, std::min(w, h) / 4); // rows of the triangle
    const int cx = r.left + (w - 1) / 2, cy = r.top + (h - 1) / 2;
    for (int i = 0; i < size; ++i) {
        switch (dir) {
        case Arrow::Up:
            hline(dc, cx - i, cx + i + 1, cy - size / 2 + i, color);
            break;
        case Arrow::Down:
            // Down and Right count backwards from the far side, so the one-pixel row at i = 0 is
            // the tip. In a 16 by 16 area at the origin, Down has its tip at y = 9 and its widest
            // row at y = 6.
            hline(dc, cx - i, cx + i + 1, cy + size / 2 - i, color);
            break;
        case Arrow::Left:
            vline(dc, cx - size / 2 + i, cy - i, cy + i + 1, color);
            break;
        case Arrow::Right:
            vline(dc, cx + size / 2 - i, cy - i, cy + i + 1, color);
            break;
        }
    }
}

void FlatLook::arrow_button(HDC dc, const RECT& r, Arrow dir, bool pressed, bool enabled) const {
    fill_rect(dc, r, sys_color(COLOR_BTNFACE));
    frame_rect(dc, r, sys_color(COLOR_WINDOWFRAME));
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    RECT glyph = r;
    // A pressed button has shadow at the top and left only, and its glyph moves one pixel right
    // and down. A raised one has a second shadow line inside the bottom and right edges.
    if (pressed) {
        hline(dc, in.left, in.right, in.top, sys_color(COLOR_BTNSHADOW));
        vline(dc, in.left, in.top, in.bottom, sys_color(COLOR_BTNSHADOW));
        OffsetRect(&glyph, 1, 1);
    } else {
        edge(dc, in, 1, sys_color(COLOR_BTNHIGHLIGHT), sys_color(COLOR_BTNSHADOW));
        hline(dc, in.left + 1, in.right - 1, in.bottom - 2, sys_color(COLOR_BTNSHADOW));
        vline(dc, in.right - 2, in.top + 1, in.bottom - 1, sys_color(COLOR_BTNSHADOW));
    }
    arrow_glyph(dc, glyph, dir, enabled ? sys_color(COLOR_BTNTEXT) : sys_color(COLOR_GRAYTEXT));
}

void FlatLook::scroll_thumb(HDC dc, const RECT& r) const {
    fill_rect(dc, r, sys_color(COLOR_BTNFACE));
    frame_rect(dc, r, sys_color(COLOR_WINDOWFRAME));
    const RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    edge(dc, in, 1, sys_color(COLOR_BTNHIGHLIGHT), sys_color(COLOR_BTNSHADOW));
}

void FlatLook::scroll_track(HDC dc, const RECT& r, bool pressed) const {
    fill_rect(dc, r, pressed ? sys_color(COLOR_WINDOWFRAME) : sys_color(COLOR_SCROLLBAR));
}

// The text and background colours are the same for every type; only the ground brush differs for
// scroll bars. The brush comes from sys_color_brush, so the caller must not delete it.
HBRUSH FlatLook::ctlcolor(HDC dc, int type) const {
    if (type == CTLCOLOR_SCROLLBAR) {
        SetBkColor(dc, sys_color(COLOR_WINDOW));
        SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
        return sys_color_brush(COLOR_SCROLLBAR);
    }
    SetBkColor(dc, sys_color(COLOR_WINDOW));
    SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
    return sys_color_brush(COLOR_WINDOW);
}

} // namespace corvane::user
