// Small solid-colour drawing helpers for the controls and their looks.
#pragma once

#include <initializer_list>

#include "win16/types.h"

namespace corvane::user {

void fill_rect(HDC dc, const RECT& r, COLORREF color);
// Horizontal line over x0..x1-1 and vertical line over y0..y1-1.
void hline(HDC dc, int x0, int x1, int y, COLORREF color);
void vline(HDC dc, int x, int y0, int y1, COLORREF color);
void frame_rect(HDC dc, const RECT& r, COLORREF color);
// A raised or sunken edge `width` pixels wide inside `r`: top and left in `tl`,
// bottom and right in `br`, the inner lines one shorter at each end.
void edge(HDC dc, const RECT& r, int width, COLORREF tl, COLORREF br);

// Pixel art: one string per row; each character picks a colour from `palette`
// ('.' leaves the pixel alone).
struct PatternColor {
    char key;
    COLORREF color;
};
void draw_pattern(HDC dc, int x, int y, std::initializer_list<const char*> rows,
                  std::initializer_list<PatternColor> palette);

COLORREF sys_color(int index);

} // namespace corvane::user
