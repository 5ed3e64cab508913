// DrawText, on GDI's text output and measuring.
#include <string>
#include <string_view>

#include "control_common.h"
#include "corvane/user/text_layout.h"
#include "windows.h"

namespace corvane::user {

namespace {

int text_width(HDC dc, std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    // GetTextExtent packs the width in the low word and the height in the high word, so the high
    // half is dropped here.
    return LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size())));
}

} // namespace

int draw_control_text(HDC dc, const std::string& text, RECT& rect, unsigned format, bool enabled) {
    COLORREF old = 0;
    if (!enabled) {
        // The grey holds just for this one call; the DC belongs to the caller, so its own text
        // colour is put back afterwards.
        old = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    const int h = DrawText(dc, text.c_str(), -1, &rect, format);
    if (!enabled) {
        SetTextColor(dc, old);
    }
    return h;
}

} // namespace corvane::user

using namespace corvane::user;

int WINAPI DrawText(HDC hdc, LPCSTR lpsz, int cb, RECT FAR* lprc, UINT fuFormat) {
    if (!lpsz || !lprc) {
        return 0;
    }
    // A negative count means the string ends at its null; otherwise the count is the length and no
    // null is needed.
    const std::string_view text(lpsz, cb < 0 ? std::char_traits<char>::length(lpsz)
                                             : static_cast<std::size_t>(cb));
    TEXTMETRIC tm{};
    if (!GetTextMetrics(hdc, &tm)) {
        return 0;
    }
    int line_height = tm.tmHeight;
    if (fuFormat & DT_EXTERNALLEADING) {
        line_height += tm.tmExternalLeading;
    }
    TextMetricsForLayout metrics;
    metrics.width = [hdc](std::string_view s) { return text_width(hdc, s); };
    metrics.tab_width = 8 * (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1);
    const int width = lprc->right - lprc->left;
    const std::vector<TextLine> lines = layout_text(text, fuFormat, width, metrics);
    const int total = line_height * static_cast<int>(lines.size());

    // Measuring ends here, before the DC is changed or anything drawn. Three lines of 16 with a
    // widest of 70 and a left edge of 10 give a right edge of 80 and return 48.
    if (fuFormat & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& l : lines) {
            widest = std::max(widest, l.width);
        }
        lprc->right = lprc->left + widest;
        lprc->bottom = lprc->top + total;
        return total;
    }

    int y = lprc->top;
    if (fuFormat & DT_SINGLELINE) {
        if (fuFormat & DT_VCENTER) {
            // In a rectangle from 10 to 40 with a line height of 16, the line starts at 10 + (30 -
            // 16) / 2 = 17.
            y = lprc->top + (lprc->bottom - lprc->top - line_height) / 2;
        } else if (fuFormat & DT_BOTTOM) {
            y = lprc->bottom - line_height;
        }
    }
    // Covers the clip region and the text alignment set below; RestoreDC takes back both.
    const int saved = SaveDC(hdc);
    if (!(fuFormat & DT_NOCLIP)) {
        IntersectClipRect(hdc, lprc->left, lprc->top, lprc->right, lprc->bottom);
    }
    SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const COLORREF color = GetTextColor(hdc);
    HBRUSH underline = CreateSolidBrush(color);
    for (const TextLine& line : lines) {
        int x = lprc->left;
        if (fuFormat & DT_CENTER) {
            x = lprc->left + (width - line.width) / 2;
        } else if (fuFormat & DT_RIGHT) {
            x = lprc->right - line.width;
        }
        for (const TextSegment& seg : line.segments) {
            TextOut(hdc, x + seg.x, y, seg.text.data(), static_cast<int>(seg.text.size()));
        }
        for (const TextLine::Underline& u : line.underlines) {
            const RECT r{x + u.x, y + tm.tmAscent + 1, x + u.x + u.width, y + tm.tmAscent + 2};
            FillRect(hdc, &r, underline);
        }
        y += line_height;
    }
    DeleteObject(underline);
    RestoreDC(hdc, saved);
    // The loop has moved y below the text, so the result for centred or bottom text counts the gap
    // above it: a single line of 16 at 17 in a rectangle starting at 10 gives 33 - 10 = 23.
    return (fuFormat & DT_SINGLELINE) && (fuFormat & (DT_VCENTER | DT_BOTTOM)) ? y - lprc->top
                                                                               : total;
}
