#include "corvane/ctl3d/look3d.h"

#include "windows.h"

namespace corvane::ctl3d {

namespace {

COLORREF sys(int index) {
    return GetSysColor(index);
}

// Fills with the brush kept for a system colour: no brush made per line.
void fill(HDC dc, const RECT& r, int color_index) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    FillRect(dc, &r, user::sys_color_brush(color_index));
}

// One ring of an edge: top and left in system colour `tl`, bottom and right in `br`.
void ring(HDC dc, const RECT& r, int tl, int br) {
    fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
    fill(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, tl);
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom - 1}, br);
}

RECT inset(const RECT& r, int n) {
    return RECT{r.left + n, r.top + n, r.right - n, r.bottom - n};
}

// A 12 x 12 circle's rings and inside; 'O' outer ring, 'I' inner ring, '-' inside.
const char* const kCircle[12] = {
    "....OOOO....", "..OOIIIIOO..", ".OII----IIO.", ".OI------IO.", "OI--------IO", "OI--------IO",
    "OI--------IO", "OI--------IO", ".OI------IO.", ".OII----IIO.", "..OOIIIIOO..", "....OOOO....",
};

const char* const kDot[4] = {".XX.", "XXXX", "XXXX", ".XX."};

const char* const kTick[7] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};

} // namespace

const Look3D& look3d() {
    static const Look3D look;
    return look;
}

void Look3D::check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const {
    const RECT box{x, y, x + user::kCheckBoxSize, y + user::kCheckBoxSize};
    ring(dc, box, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    ring(dc, inset(box, 1), COLOR_WINDOWFRAME, COLOR_BTNFACE);
    const bool grey_inside = pressed || !enabled || check == 2;
    fill(dc, inset(box, 2), grey_inside ? COLOR_BTNFACE : COLOR_WINDOW);
    if (check) {
        const COLORREF ink = (enabled && check == 1) ? sys(COLOR_WINDOWTEXT) : sys(COLOR_BTNSHADOW);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                if (kTick[row][col] == 'X') {
                    SetPixel(dc, x + 3 + col, y + 3 + row, ink);
                }
            }
        }
    }
}

void Look3D::radio_button(HDC dc, int x, int y, bool checked, bool pressed, bool enabled) const {
    const COLORREF inside = (pressed || !enabled) ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW);
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 12; ++col) {
            // The upper left half of each ring is in shadow, the lower right is lit.
            const bool upper_left = col + row < 11;
            COLORREF c;
            switch (kCircle[row][col]) {
            case 'O':
                c = upper_left ? sys(COLOR_BTNSHADOW) : sys(COLOR_BTNHIGHLIGHT);
                break;
            case 'I':
                c = upper_left ? sys(COLOR_WINDOWFRAME) : sys(COLOR_BTNFACE);
                break;
            case '-':
                c = inside;
                break;
            default:
                continue;
            }
            SetPixel(dc, x + col, y + row, c);
        }
    }
    if (checked) {
        const COLORREF ink = enabled ? sys(COLOR_WINDOWTEXT) : sys(COLOR_BTNSHADOW);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                if (kDot[row][col] == 'X') {
                    SetPixel(dc, x + 4 + col, y + 4 + row, ink);
                }
            }
        }
    }
}

// Chiselled: a shadow line with a lit line just inside and below it.
void Look3D::group_frame(HDC dc, const RECT& f) const {
    const RECT lit{f.left + 1, f.top + 1, f.right, f.bottom};
    const RECT dark{f.left, f.top, f.right - 1, f.bottom - 1};
    FrameRect(dc, &lit, user::sys_color_brush(COLOR_BTNHIGHLIGHT));
    FrameRect(dc, &dark, user::sys_color_brush(COLOR_BTNSHADOW));
}

// Sunken: shadow and light outside, black and face inside.
void Look3D::field_frame(HDC dc, const RECT& r) const {
    ring(dc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    ring(dc, inset(r, 1), COLOR_WINDOWFRAME, COLOR_BTNFACE);
}

HBRUSH Look3D::ctlcolor(HDC dc, int type) const {
    switch (type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_SCROLLBAR:
        return FlatLook::ctlcolor(dc, type);
    default:
        SetBkColor(dc, sys(COLOR_BTNFACE));
        SetTextColor(dc, sys(COLOR_BTNTEXT));
        return user::sys_color_brush(COLOR_BTNFACE);
    }
}

// Raised: face and black outermost, light and shadow next, face to the inside.
void Look3D::dialog_frame(HDC dc, const user::FrameLayout& layout, const RECT& window) const {
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    for (int i = 0; i < layout.border; ++i) {
        if (i == 0) {
            ring(dc, r, COLOR_BTNFACE, COLOR_WINDOWFRAME);
        } else if (i == 1) {
            ring(dc, r, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        } else {
            ring(dc, r, COLOR_BTNFACE, COLOR_BTNFACE);
        }
        r = inset(r, 1);
    }
}

} // namespace corvane::ctl3d
