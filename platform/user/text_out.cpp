// USER's text calls: TabbedTextOut and GetTabbedTextExtent, which expand tabs
// to tab stops, and GrayString, which draws text (or whatever an output
// function draws) grey.
#include <algorithm>
#include <cstring>

#include "windows.h"

namespace {

int length_of(LPCSTR s, int count) {
    if (!s) {
        return 0;
    }
    return count < 0 ? static_cast<int>(std::strlen(s)) : count;
}

// Tab stops, in pixels from the tab origin: the positions given, then (or
// without them) every `spacing` pixels. A single position is the spacing; none
// means eight average characters.
class TabStops {
public:
    TabStops(HDC dc, int count, const int FAR* positions) {
        if (positions && count == 1) {
            spacing_ = positions[0];
            return;
        }
        if (positions && count > 1) {
            stops_ = positions;
            count_ = count;
        }
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        spacing_ = 8 * tm.tmAveCharWidth;
    }

    // The first stop past `at`; `at` itself when there is none.
    int next(int at) const {
        for (int i = 0; i < count_; ++i) {
            if (stops_[i] > at) {
                return stops_[i];
            }
        }
        if (spacing_ <= 0) {
            return at;
        }
        const int steps = at >= 0 ? at / spacing_ + 1 : -((-at - 1) / spacing_);
        return steps * spacing_;
    }

private:
    const int FAR* stops_ = nullptr;
    int count_ = 0;
    int spacing_ = 0;
};

// Walks the runs between tabs: run(x, text, length, end) gets each run's start,
// measured from the start of the string, and where the next run starts (the
// tab stop, or the run's end for the last). Returns width and height as
// GetTextExtent does.
template <class Run>
DWORD walk_tabs(HDC dc, LPCSTR s, int n, const TabStops& stops, int origin, Run run) {
    int x = 0;
    int height = HIWORD(GetTextExtent(dc, "", 0));
    while (n >= 0) {
        int len = 0;
        while (len < n && s[len] != '\t') {
            ++len;
        }
        const int width = LOWORD(GetTextExtent(dc, s, len));
        const bool tab = len < n;
        const int end = tab ? stops.next(x + width - origin) + origin : x + width;
        run(x, s, len, std::max(end, x + width));
        x = std::max(end, x + width);
        if (!tab) {
            break;
        }
        s += len + 1;
        n -= len + 1;
    }
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(x), static_cast<WORD>(height)));
}

} // namespace

LONG WINAPI TabbedTextOut(HDC hdc, int x, int y, LPCSTR lpString, int nCount, int nTabPositions,
                          const int FAR* lpnTabStopPositions, int nTabOrigin) {
    TEXTMETRIC tm{};
    if (!GetTextMetrics(hdc, &tm)) {
        return 0;
    }
    const UINT align = GetTextAlign(hdc);
    if (align & TA_UPDATECP) {
        const DWORD at = GetCurrentPosition(hdc);
        x = static_cast<SHORT>(LOWORD(at));
        y = static_cast<SHORT>(HIWORD(at));
    }
    // Each run is drawn from its own start; an opaque background also fills the
    // gap up to its tab stop.
    SetTextAlign(hdc, align & TA_BASELINE);
    const int top = (align & TA_BASELINE) == TA_BASELINE ? y - tm.tmAscent
                    : (align & TA_BOTTOM)                ? y - tm.tmHeight
                                                         : y;
    const bool opaque = GetBkMode(hdc) == OPAQUE;
    const TabStops stops(hdc, nTabPositions, lpnTabStopPositions);
    const int n = length_of(lpString, nCount);
    const DWORD extent = walk_tabs(hdc, lpString ? lpString : "", n, stops, nTabOrigin - x,
                                   [&](int at, LPCSTR run, int len, int end) {
                                       const RECT cell{x + at, top, x + end, top + tm.tmHeight};
                                       ExtTextOut(hdc, x + at, y, opaque ? ETO_OPAQUE : 0, &cell,
                                                  run, static_cast<UINT>(len), nullptr);
                                   });
    SetTextAlign(hdc, align);
    if (align & TA_UPDATECP) {
        MoveTo(hdc, x + LOWORD(extent), y);
    }
    return static_cast<LONG>(extent);
}

DWORD WINAPI GetTabbedTextExtent(HDC hdc, LPCSTR lpString, int nCount, int nTabPositions,
                                 const int FAR* lpnTabStopPositions) {
    TEXTMETRIC tm{};
    if (!GetTextMetrics(hdc, &tm)) {
        return 0;
    }
    const TabStops stops(hdc, nTabPositions, lpnTabStopPositions);
    return walk_tabs(hdc, lpString ? lpString : "", length_of(lpString, nCount), stops, 0,
                     [](int, LPCSTR, int, int) {});
}

namespace {

// The DSPDxax raster operation: the brush where the source is 1, the
// destination left where it is 0.
constexpr DWORD kBrushWhereSource = 0x00E20746L;
// DPa: the destination kept where the pattern is 1.
constexpr DWORD kKeepWherePattern = 0x00A000C9L;

// The grey of a display without solid grey: every other pixel of a white on
// black image, in a checkerboard, blackened; the pixels kept are those whose
// x + y is even.
void dither(HDC mono, int width, int height) {
    static const BYTE rows[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0,
                                  0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(bits);
    HGDIOBJ old = SelectObject(mono, pattern);
    PatBlt(mono, 0, 0, width, height, kKeepWherePattern);
    SelectObject(mono, old);
    DeleteObject(pattern);
    DeleteObject(bits);
}

} // namespace

BOOL WINAPI GrayString(HDC hdc, HBRUSH hbr, GRAYSTRINGPROC lpOutputFunc, LPARAM lpData, int nCount,
                       int X, int Y, int nWidth, int nHeight) {
    TEXTMETRIC tm{};
    if (!GetTextMetrics(hdc, &tm)) {
        return FALSE;
    }
    const auto* text = reinterpret_cast<LPCSTR>(lpData);
    if (!lpOutputFunc && !text) {
        return FALSE;
    }
    // lpData is taken to be the string when there is no output function, or
    // when the area's size is to be measured.
    const bool measure = nWidth == 0 || nHeight == 0;
    const int length = (!lpOutputFunc || measure) && text && nCount == 0
                           ? static_cast<int>(std::strlen(text))
                           : nCount;
    if (measure) {
        const DWORD extent = text ? GetTextExtent(hdc, text, length) : 0;
        nWidth = nWidth ? nWidth : LOWORD(extent);
        nHeight = nHeight ? nHeight : HIWORD(extent);
    }
    if (nWidth <= 0 || nHeight <= 0) {
        return TRUE;
    }

    // The text, white on black, into a monochrome bitmap of the area.
    HDC mono = CreateCompatibleDC(hdc);
    HBITMAP image = CreateBitmap(nWidth, nHeight, 1, 1, nullptr);
    if (!mono || !image) {
        DeleteDC(mono);
        DeleteObject(image);
        return FALSE;
    }
    HGDIOBJ old_image = SelectObject(mono, image);
    HGDIOBJ font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SelectObject(hdc, font);
    SelectObject(mono, font);
    PatBlt(mono, 0, 0, nWidth, nHeight, BLACKNESS);
    SetTextColor(mono, RGB(255, 255, 255));
    SetBkColor(mono, RGB(0, 0, 0));
    SetBkMode(mono, TRANSPARENT);
    const BOOL drawn =
        lpOutputFunc ? lpOutputFunc(mono, lpData, nCount) : TextOut(mono, 0, 0, text, length);

    if (drawn) {
        // A display with a solid grey draws in it, as disabled text is drawn;
        // one without greys through the dither, in the brush given (or the DC's).
        const COLORREF solid = GetSysColor(COLOR_GRAYTEXT);
        HBRUSH grey = solid ? CreateSolidBrush(solid) : hbr;
        if (!solid) {
            dither(mono, nWidth, nHeight);
        }
        HGDIOBJ old_brush = grey ? SelectObject(hdc, grey) : HGDIOBJ{};
        const COLORREF old_text = SetTextColor(hdc, RGB(0, 0, 0));
        const COLORREF old_bk = SetBkColor(hdc, RGB(255, 255, 255));
        BitBlt(hdc, X, Y, nWidth, nHeight, mono, 0, 0, kBrushWhereSource);
        SetTextColor(hdc, old_text);
        SetBkColor(hdc, old_bk);
        if (old_brush) {
            SelectObject(hdc, old_brush);
        }
        if (solid) {
            DeleteObject(grey);
        }
    }
    SelectObject(mono, old_image);
    DeleteObject(image);
    DeleteDC(mono);
    return drawn ? TRUE : FALSE;
}
