/*
 * Ties paint cycles, device contexts and selected objects to scopes whose destructors undo what
 * the constructors did, and supplies the font and line height that drawing code needs.
 */
#include "corvane/user/draw_scope.h"

#include <algorithm>

#include "windows.h"

namespace corvane::user {

PaintScope::PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}

PaintScope::~PaintScope() {
    EndPaint(hwnd_, &ps_);
}

SelectScope::SelectScope(HDC dc, HGDIOBJ object)
    : dc_(dc), old_(object ? SelectObject(dc, object) : HGDIOBJ()) {}

SelectScope::~SelectScope() {
    if (old_) {
        SelectObject(dc_, old_);
    }
}

WindowDC::WindowDC(HWND hwnd, HGDIOBJ font, Area area)
    : held_{hwnd, area == Area::Whole ? GetWindowDC(hwnd) : GetDC(hwnd)}, font_(held_.dc, font) {}

WindowDC::Held::~Held() {
    ReleaseDC(hwnd, dc);
}

HGDIOBJ font_or_system(HFONT font) {
    return font ? HGDIOBJ(font) : GetStockObject(SYSTEM_FONT);
}

int line_height(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // A reported height of 0 becomes 1, so callers stepping by lines still advance.
    return std::max<int>(1, tm.tmHeight);
}

} // namespace corvane::user
