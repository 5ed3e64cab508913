// Device contexts: memory DCs, the display's DCs and ICs, saving and restoring,
// attributes and origins.
#include <cstring>
#include <strings.h>
#include <utility>

#include "internal.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

// Makes memory DCs and display DCs, saves and restores their state, and reads or sets their
// drawing attributes and origins. Functions that take an HDC look it up with dc_of and return a
// failure value when it names no DC. The attributes live in the DC's st, which SaveDC pushes whole
// onto a per-DC stack and RestoreDC moves back. A memory DC starts on the shared default bitmap, a
// display DC on the surface screen() returns. The handle given to CreateCompatibleDC is merely
// checked: null is accepted, and nothing is copied from it.
HDC WINAPI CreateCompatibleDC(HDC hdc) {
    if (hdc && !dc_of(hdc)) {
        return HDC{};
    }
    Dc* dc = new_dc(DcKind::Memory);
    if (!dc) {
        return HDC{};
    }
    attach_bitmap(*dc, bitmap_of(state().default_bitmap));
    return HDC{dc->handle};
}

namespace {

// The display is the only device: any other driver is a printer, and none is installed.
HDC open_display(LPCSTR driver, bool info) {
    // The null test must come first, since strcasecmp needs a real string. The comparison ignores
    // case, so "display" is accepted too.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0) {
        return HDC{};
    }
    Dc* dc = new_dc(DcKind::Display);
    if (!dc) {
        return HDC{};
    }
    dc->surface = &screen();
    // DeleteDC accepts a display DC only when this flag is set.
    dc->created = true;
    // The whole screen, whatever size it takes later; an IC paints nowhere.
    if (!info) {
        dc->system_clip = Region(RECT{0, 0, kMaxBitmapSide, kMaxBitmapSide});
    }
    dc->clip_changed();
    return HDC{dc->handle};
}

} // namespace

HDC WINAPI CreateDC(LPCSTR lpszDriver, LPCSTR, LPCSTR, const void FAR*) {
    return open_display(lpszDriver, false);
}

HDC WINAPI CreateIC(LPCSTR lpszDriver, LPCSTR, LPCSTR, const void FAR*) {
    return open_display(lpszDriver, true);
}

// A display DC that was not made by open_display is refused here, because its created flag is not
// set; memory DCs are accepted without the flag.
BOOL WINAPI DeleteDC(HDC hdc) {
    Dc* dc = dc_of(hdc);
    if (!dc || (dc->kind != DcKind::Memory && !dc->created)) {
        return FALSE;
    }
    destroy_dc(dc);
    return TRUE;
}

int WINAPI SaveDC(HDC hdc) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return 0;
    }
    dc->saved.push_back(dc->st);
    // The new depth serves as the save's number, counted from 1, which leaves 0 free to mean
    // failure.
    return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
    Dc* dc = dc_of(hdc);
    if (!dc || dc->saved.empty()) {
        return FALSE;
    }
    auto depth = static_cast<int>(dc->saved.size());
    // A negative number counts back from the latest save: at depth 3, -1 gives 3 and -3 gives 1. A
    // positive number is a value SaveDC returned. Zero falls to the range check below.
    int target = nSavedDC < 0 ? depth + nSavedDC + 1 : nSavedDC;
    if (target < 1 || target > depth) {
        return FALSE;
    }
    DcState st = std::move(dc->saved[static_cast<std::size_t>(target - 1)]);
    // Drops the restored save together with those made after it. Restoring number 1 of 3 leaves
    // the stack empty, so 2 and 3 can no longer be restored.
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    WORD saved_bitmap = st.bitmap;
    WORD current_bitmap = dc->st.bitmap;
    dc->st = std::move(st);
    if (dc->kind == DcKind::Memory) {
        // The saved bitmap may have been selected elsewhere since; then take the default.
        BitmapObject* b = bitmap_of(saved_bitmap);
        if (!b || (b->selected_in && b->selected_in != dc)) {
            b = bitmap_of(state().default_bitmap);
        }
        // The restored state already names the saved bitmap, but the DC is still attached to the
        // current one. The field is set back so that attach_bitmap makes the change from the true
        // selection.
        dc->st.bitmap = current_bitmap;
        attach_bitmap(*dc, b);
    }
    dc->clip_changed();
    return TRUE;
}

namespace {

// Shared by getters and setters: f runs on the DC and its result is returned, or fail if the
// handle names no DC. T is deduced from fail, so its type must be able to hold f's result.
template <class T, class F> T set_attr(HDC hdc, T fail, F&& f) {
    Dc* dc = dc_of(hdc);
    return dc ? f(*dc) : fail;
}

// Puts x in the low word and y in the high word, keeping 16 bits of each: (-1, 2) becomes
// 0x0002FFFF.
DWORD pack(POINT p) {
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

} // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF cr) {
    return set_attr(hdc, CLR_INVALID, [&](Dc& dc) { return std::exchange(dc.st.text_color, cr); });
}
COLORREF WINAPI GetTextColor(HDC hdc) {
    return set_attr(hdc, COLORREF{0}, [](Dc& dc) { return dc.st.text_color; });
}
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF cr) {
    return set_attr(hdc, CLR_INVALID, [&](Dc& dc) { return std::exchange(dc.st.bk_color, cr); });
}
COLORREF WINAPI GetBkColor(HDC hdc) {
    return set_attr(hdc, COLORREF{0}, [](Dc& dc) { return dc.st.bk_color; });
}
int WINAPI SetBkMode(HDC hdc, int fnBkMode) {
    if (fnBkMode != TRANSPARENT && fnBkMode != OPAQUE) {
        return 0;
    }
    return set_attr(hdc, 0, [&](Dc& dc) { return std::exchange(dc.st.bk_mode, fnBkMode); });
}
int WINAPI GetBkMode(HDC hdc) {
    return set_attr(hdc, 0, [](Dc& dc) { return dc.st.bk_mode; });
}
UINT WINAPI SetTextAlign(HDC hdc, UINT fuAlign) {
    return set_attr(hdc, UINT{0}, [&](Dc& dc) { return std::exchange(dc.st.text_align, fuAlign); });
}
UINT WINAPI GetTextAlign(HDC hdc) {
    return set_attr(hdc, UINT{0}, [](Dc& dc) { return dc.st.text_align; });
}
int WINAPI SetROP2(HDC hdc, int fnDrawMode) {
    // The range test works because the R2_ codes run without gaps from R2_BLACK to R2_WHITE.
    if (fnDrawMode < R2_BLACK || fnDrawMode > R2_WHITE) {
        return 0;
    }
    return set_attr(hdc, 0, [&](Dc& dc) { return std::exchange(dc.st.rop2, fnDrawMode); });
}
int WINAPI GetROP2(HDC hdc) {
    return set_attr(hdc, 0, [](Dc& dc) { return dc.st.rop2; });
}
int WINAPI SetStretchBltMode(HDC hdc, int fnStretchMode) {
    if (fnStretchMode < BLACKONWHITE || fnStretchMode > COLORONCOLOR) {
        return 0;
    }
    return set_attr(hdc, 0,
                    [&](Dc& dc) { return std::exchange(dc.st.stretch_mode, fnStretchMode); });
}
int WINAPI GetStretchBltMode(HDC hdc) {
    return set_attr(hdc, 0, [](Dc& dc) { return dc.st.stretch_mode; });
}
int WINAPI SetPolyFillMode(HDC hdc, int fnMode) {
    if (fnMode != ALTERNATE && fnMode != WINDING) {
        return 0;
    }
    return set_attr(hdc, 0, [&](Dc& dc) { return std::exchange(dc.st.poly_fill_mode, fnMode); });
}
int WINAPI GetPolyFillMode(HDC hdc) {
    return set_attr(hdc, 0, [](Dc& dc) { return dc.st.poly_fill_mode; });
}
int WINAPI SetMapMode(HDC hdc, int fnMapMode) {
    // With MM_TEXT as the one mode accepted, a logical unit is a pixel and coordinate conversion
    // is a plain shift, as DPtoLP relies on.
    if (fnMapMode != MM_TEXT) {
        return 0;
    }
    return set_attr(hdc, 0, [](Dc&) { return MM_TEXT; });
}
int WINAPI GetMapMode(HDC hdc) {
    return set_attr(hdc, 0, [](Dc&) { return MM_TEXT; });
}
int WINAPI SetTextCharacterExtra(HDC hdc, int nCharExtra) {
    // Failure is 0x8000 rather than 0, because 0 is an ordinary spacing.
    return set_attr(hdc, 0x8000,
                    [&](Dc& dc) { return std::exchange(dc.st.char_extra, nCharExtra); });
}
int WINAPI GetTextCharacterExtra(HDC hdc) {
    return set_attr(hdc, 0x8000, [](Dc& dc) { return dc.st.char_extra; });
}

int WINAPI SetTextJustification(HDC hdc, int nBreakExtra, int nBreakCount) {
    return set_attr(hdc, 0, [&](Dc& dc) {
        // The two values are kept or cleared together: 10 and 4 are stored as given, but an extra
        // of 0 or a count of 0 or less stores 0 for both.
        dc.st.break_extra = nBreakCount > 0 ? nBreakExtra : 0;
        dc.st.break_count = nBreakExtra != 0 ? std::max(nBreakCount, 0) : 0;
        return 1;
    });
}

DWORD WINAPI SetBrushOrg(HDC hdc, int nXOrg, int nYOrg) {
    return set_attr(hdc, DWORD{0}, [&](Dc& dc) {
        return pack(std::exchange(dc.st.brush_org, POINT{nXOrg, nYOrg}));
    });
}
DWORD WINAPI GetBrushOrg(HDC hdc) {
    return set_attr(hdc, DWORD{0}, [](Dc& dc) { return pack(dc.st.brush_org); });
}

namespace {

// Serves the four functions that set or offset an origin. The old value is copied before the write
// because org is a reference into the DC's state. A bad handle gives 0, which is also what an old
// origin of (0, 0) packs to.
DWORD move_origin(HDC hdc, bool window, bool relative, int x, int y) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return 0;
    }
    POINT& org = window ? dc->st.window_org : dc->st.viewport_org;
    POINT old = org;
    org = relative ? POINT{org.x + x, org.y + y} : POINT{x, y};
    return pack(old);
}

} // namespace

DWORD WINAPI SetWindowOrg(HDC hdc, int x, int y) {
    return move_origin(hdc, true, false, x, y);
}
DWORD WINAPI GetWindowOrg(HDC hdc) {
    return set_attr(hdc, DWORD{0}, [](Dc& dc) { return pack(dc.st.window_org); });
}
DWORD WINAPI OffsetWindowOrg(HDC hdc, int x, int y) {
    return move_origin(hdc, true, true, x, y);
}
DWORD WINAPI SetViewportOrg(HDC hdc, int x, int y) {
    return move_origin(hdc, false, false, x, y);
}
DWORD WINAPI GetViewportOrg(HDC hdc) {
    return set_attr(hdc, DWORD{0}, [](Dc& dc) { return pack(dc.st.viewport_org); });
}
DWORD WINAPI OffsetViewportOrg(HDC hdc, int x, int y) {
    return move_origin(hdc, false, true, x, y);
}

BOOL WINAPI DPtoLP(HDC hdc, POINT FAR* lppt, int cPoints) {
    Dc* dc = dc_of(hdc);
    if (!dc || (!lppt && cPoints > 0)) {
        return FALSE;
    }
    for (int i = 0; i < cPoints; ++i) {
        // Undoes the viewport shift and applies the window's: with a window origin of 10 and a
        // viewport origin of 100, device x 105 becomes logical 15. A count of zero or less changes
        // nothing and still succeeds.
        lppt[i].x += dc->st.window_org.x - dc->st.viewport_org.x;
        lppt[i].y += dc->st.window_org.y - dc->st.viewport_org.y;
    }
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, POINT FAR* lppt, int cPoints) {
    Dc* dc = dc_of(hdc);
    if (!dc || (!lppt && cPoints > 0)) {
        return FALSE;
    }
    for (int i = 0; i < cPoints; ++i) {
        lppt[i].x = dc->dx(lppt[i].x);
        lppt[i].y = dc->dy(lppt[i].y);
    }
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC hdc, int iCapability) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return 0;
    }
    bool mono = dc->mono;
    // The size comes from the surface attached now, so a memory DC reports its bitmap's size, not
    // the screen's.
    int width = dc->surface ? dc->surface->width() : 0;
    int height = dc->surface ? dc->surface->height() : 0;
    switch (iCapability) {
    case HORZRES:
        return width;
    case VERTRES:
        return height;
    case HORZSIZE:
        // 254 / 960 is 25.4 mm over 96 pixels in whole numbers; multiplying first keeps the
        // precision, so 640 pixels give 169.
        return width * 254 / 960; // millimetres at 96 dpi
    case VERTSIZE:
        return height * 254 / 960;
    case BITSPIXEL:
        return mono ? 1 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return mono ? 2 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
               RC_STRETCHBLT | RC_STRETCHDIB;
    case COLORRES:
        return mono ? 1 : 24;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}
