// Drawing state held for a scope: a paint cycle, a window's DC, an object
// selected into a DC. Each gives back what it took when the scope ends.
#pragma once

#include "win16/user.h"

namespace corvane::user {

// BeginPaint and EndPaint.
class PaintScope {
public:
    explicit PaintScope(HWND hwnd);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// An object selected into a DC; the one it replaced is selected back at the
// end. A null object selects nothing.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object);
    ~SelectScope();
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A window's DC (GetDC, or GetWindowDC for the whole window, frame included),
// released at the end; with a font, the font selected into it meanwhile. The
// null window gives the screen's DC.
class WindowDC {
public:
    enum class Area { Client, Whole };
    explicit WindowDC(HWND hwnd, HGDIOBJ font = HGDIOBJ(), Area area = Area::Client);
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC dc() const { return held_.dc; }

private:
    // Released after the font is selected out (members go in reverse order).
    struct Held {
        HWND hwnd;
        HDC dc;
        ~Held();
    };
    Held held_;
    SelectScope font_;
};

// The font a control draws with: its own, or the System font when it has none.
HGDIOBJ font_or_system(HFONT font);

// The height of a line of the DC's font (at least 1).
int line_height(HDC dc);

} // namespace corvane::user
