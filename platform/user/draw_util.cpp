/*
 * Draws solid lines, frames, edges and small character patterns into a DC the caller supplies.
 * Lines, frames and edges all end in fill_rect, which drops empty rectangles, so callers may pass
 * degenerate sizes. Patterns go pixel by pixel through SetPixel instead.
 */
#include "corvane/user/draw_util.h"

#include "windows.h"
#include "wnd.h"

namespace corvane::user {

void fill_rect(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    // Nearly every line drawn is in a system colour: its kept brush fills the
    // same pixels without making and deleting a brush each time.
    if (HBRUSH kept = sys_brush_of(color)) {
        FillRect(dc, &r, kept);
        return;
    }
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void hline(HDC dc, int x0, int x1, int y, COLORREF color) {
    fill_rect(dc, RECT{x0, y, x1, y + 1}, color);
}

void vline(HDC dc, int x, int y0, int y1, COLORREF color) {
    fill_rect(dc, RECT{x, y0, x + 1, y1}, color);
}

void frame_rect(HDC dc, const RECT& r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    hline(dc, r.left, r.right, r.top, color);
    hline(dc, r.left, r.right, r.bottom - 1, color);
    // The sides skip the two rows already drawn, so corners are painted once; in a frame one or
    // two pixels high they are empty and fill_rect drops them.
    vline(dc, r.left, r.top + 1, r.bottom - 1, color);
    vline(dc, r.right - 1, r.top + 1, r.bottom - 1, color);
}

void edge(HDC dc, const RECT& r, int width, COLORREF tl, COLORREF br) {
    for (int i = 0; i < width; ++i) {
        // For a 10 x 10 rectangle at 0, 0 the first ring has l and t 0, rr and b 9: tl covers 0 to
        // 8, so the top-right and bottom-left corners take br.
        const int l = r.left + i, t = r.top + i, rr = r.right - 1 - i, b = r.bottom - 1 - i;
        if (rr < l || b < t) {
            return;
        }
        hline(dc, l, rr, t, tl);
        vline(dc, l, t, b, tl);
        hline(dc, l, rr + 1, b, br);
        vline(dc, rr, t, b, br);
    }
}

void draw_pattern(HDC dc, int x, int y, std::initializer_list<const char*> rows,
                  std::initializer_list<PatternColor> palette) {
    int row = 0;
    for (const char* line : rows) {
        for (int col = 0; line[col] != '\0'; ++col) {
            for (const PatternColor& p : palette) {
                if (p.key == line[col]) {
                    SetPixel(dc, x + col, y + row, p.color);
                    break;
                }
            }
        }
        ++row;
    }
}

COLORREF sys_color(int index) {
    return GetSysColor(index);
}

} // namespace corvane::user
