#include "corvane/ctl3d/look3d.h"

#include "corvane/user/draw_util.h"
#include "windows.h"

namespace corvane::ctl3d {

namespace {

using user::edge;
using user::fill_rect;
using user::frame_rect;
using user::sys_color;

// One ring of an edge: top and left in `tl`, bottom and right in `br`.
void ring(HDC dc, const RECT& r, COLORREF tl, COLORREF br) {
    edge(dc, r, 1, tl, br);
}

RECT inset(const RECT& r, int n) {
    return RECT{r.left + n, r.top + n, r.right - n, r.bottom - n};
}

// A 12 x 12 circle's rings and inside; 'O' outer ring, 'I' inner ring, '-' inside.
const char* const kCircle[12] = {
    "....OOOO....", "..OOIIIIOO..", ".OII----IIO.", ".OI------IO.", "OI--------IO", "OI--------IO",
    "OI--------IO", "OI--------IO", ".OI------IO.", ".OII----IIO.", "..OOIIIIOO..", "....OOOO....",
};

} // namespace

const Look3D& look3d() {
    static const Look3D look;
    return look;
}

void Look3D::check_box(HDC dc, int x, int y, int check, bool pressed, bool enabled) const {
    const RECT box{x, y, x + user::kCheckBoxSize, y + user::kCheckBoxSize};
    ring(dc, box, sys_color(COLOR_BTNSHADOW), sys_color(COLOR_BTNHIGHLIGHT));
    ring(dc, inset(box, 1), sys_color(COLOR_WINDOWFRAME), sys_color(COLOR_BTNFACE));
    const bool grey_inside = pressed || !enabled || check == 2;
    fill_rect(dc, inset(box, 2), grey_inside ? sys_color(COLOR_BTNFACE) : sys_color(COLOR_WINDOW));
    if (check) {
        const COLORREF ink =
            (enabled && check == 1) ? sys_color(COLOR_WINDOWTEXT) : sys_color(COLOR_BTNSHADOW);
        user::draw_pattern(dc, x + 3, y + 3, user::kCheckMark, {{'X', ink}});
    }
}

void Look3D::radio_button(HDC dc, int x, int y, bool checked, bool pressed, bool enabled) const {
    const COLORREF inside =
        (pressed || !enabled) ? sys_color(COLOR_BTNFACE) : sys_color(COLOR_WINDOW);
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 12; ++col) {
            // The upper left half of each ring is in shadow, the lower right is lit.
            const bool upper_left = col + row < 11;
            COLORREF c;
            switch (kCircle[row][col]) {
            case 'O':
                c = upper_left ? sys_color(COLOR_BTNSHADOW) : sys_color(COLOR_BTNHIGHLIGHT);
                break;
            case 'I':
                c = upper_left ? sys_color(COLOR_WINDOWFRAME) : sys_color(COLOR_BTNFACE);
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
        const COLORREF ink = enabled ? sys_color(COLOR_WINDOWTEXT) : sys_color(COLOR_BTNSHADOW);
        user::draw_pattern(dc, x + 4, y + 4, user::kRadioDot, {{'X', ink}});
    }
}

// Chiselled: a shadow line with a lit line just inside and below it.
void Look3D::group_frame(HDC dc, const RECT& f) const {
    const RECT lit{f.left + 1, f.top + 1, f.right, f.bottom};
    const RECT dark{f.left, f.top, f.right - 1, f.bottom - 1};
    frame_rect(dc, lit, sys_color(COLOR_BTNHIGHLIGHT));
    frame_rect(dc, dark, sys_color(COLOR_BTNSHADOW));
}

// Sunken: shadow and light outside, black and face inside.
void Look3D::field_frame(HDC dc, const RECT& r) const {
    ring(dc, r, sys_color(COLOR_BTNSHADOW), sys_color(COLOR_BTNHIGHLIGHT));
    ring(dc, inset(r, 1), sys_color(COLOR_WINDOWFRAME), sys_color(COLOR_BTNFACE));
}

HBRUSH Look3D::ctlcolor(HDC dc, int type) const {
    switch (type) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_SCROLLBAR:
        return FlatLook::ctlcolor(dc, type);
    default:
        SetBkColor(dc, sys_color(COLOR_BTNFACE));
        SetTextColor(dc, sys_color(COLOR_BTNTEXT));
        return user::sys_color_brush(COLOR_BTNFACE);
    }
}

// Raised: face and black outermost, light and shadow next, face to the inside.
void Look3D::dialog_frame(HDC dc, const user::FrameLayout& layout, const RECT& window) const {
    RECT r{0, 0, window.right - window.left, window.bottom - window.top};
    for (int i = 0; i < layout.border; ++i) {
        if (i == 0) {
            ring(dc, r, sys_color(COLOR_BTNFACE), sys_color(COLOR_WINDOWFRAME));
        } else if (i == 1) {
            ring(dc, r, sys_color(COLOR_BTNHIGHLIGHT), sys_color(COLOR_BTNSHADOW));
        } else {
            ring(dc, r, sys_color(COLOR_BTNFACE), sys_color(COLOR_BTNFACE));
        }
        r = inset(r, 1);
    }
}

} // namespace corvane::ctl3d
