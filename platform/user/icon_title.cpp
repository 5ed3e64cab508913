// The title under a minimised top-level window's icon. It is part of the
// desktop: painted with the desktop's background where no window covers it,
// so it lies under every window, adds no window to the tree, and repaints by
// the desktop's rules. A click on it is a click on the icon.
#include <algorithm>
#include <cstring>
#include <vector>

#include "corvane/user/draw_scope.h"
#include "corvane/user/draw_util.h"
#include "corvane/user/text_layout.h"
#include "wnd.h"

namespace corvane::user {

// MS Sans Serif 8 pt.
LOGFONT icon_title_logfont() {
    LOGFONT lf{};
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return lf;
}

namespace {

constexpr unsigned kWrap = 0x0010 | 0x0800; // word break, no prefix
constexpr int kMaxLines = 2;
constexpr int kPadding = 2; // around the text, inside the highlight

bool has_icon_title(const Window* w) {
    return is_top_level(w) && (w->style & WS_MINIMIZE) && really_visible(w) && !w->text.empty();
}

HFONT create_title_font() {
    const LOGFONT lf = icon_title_logfont();
    return CreateFontIndirect(&lf);
}

struct TitleLayout {
    std::vector<TextLine> lines;
    int line_height = 0;
    RECT box{}; // screen coordinates; empty without a title
};

// The caption wrapped to the icon spacing, at most two lines, centred under
// the icon and kept on the screen.
TitleLayout lay_out(const Window* w, HDC dc) {
    TitleLayout t;
    if (!has_icon_title(w)) {
        return t;
    }
    // Two pixels short of the spacing, so that neighbours never touch.
    const int inner = GetSystemMetrics(SM_CXICONSPACING) - 2 - 2 * kPadding;
    TextMetricsForLayout metrics;
    metrics.width = [dc](std::string_view run) {
        return static_cast<int>(
            LOWORD(GetTextExtent(dc, run.data(), static_cast<int>(run.size()))));
    };
    t.lines = layout_text(w->text, kWrap, inner, metrics);
    if (t.lines.size() > kMaxLines) {
        t.lines.resize(kMaxLines);
    }
    t.line_height = line_height(dc);
    int width = 0;
    for (const TextLine& line : t.lines) {
        width = std::max(width, line.width);
    }
    width = std::min(width, inner) + 2 * kPadding;
    const RECT icon = screen_rect(w);
    int left = (icon.left + icon.right - width) / 2;
    left = std::clamp(left, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = icon.bottom + 2;
    const int height = static_cast<int>(t.lines.size()) * t.line_height + kPadding;
    t.box = RECT{left, top, left + width, top + height};
    return t;
}

void invalidate_desktop(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    Window* d = state().desktop;
    d->update.unite(gdi::Region(r));
    d->erase_pending = true;
}

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Black or white text, whichever stands out from the desktop's colour.
COLORREF text_over(COLORREF back) {
    const int light = GetRValue(back) * 3 + GetGValue(back) * 6 + GetBValue(back);
    return light >= 1280 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void paint_title(HDC dc, const Window* w, const TitleLayout& t) {
    const bool active = w->caption_active != w->flashed;
    const COLORREF back = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_BACKGROUND);
    fill_rect(dc, t.box, back);
    SetTextColor(dc, active ? GetSysColor(COLOR_CAPTIONTEXT) : text_over(back));
    const int inner = t.box.right - t.box.left - 2 * kPadding;
    int y = t.box.top + 1;
    for (const TextLine& line : t.lines) {
        const int x = t.box.left + kPadding + (inner - std::min(line.width, inner)) / 2;
        for (const TextSegment& seg : line.segments) {
            ExtTextOut(dc, x + seg.x, y, ETO_CLIPPED, &t.box, seg.text.c_str(),
                       static_cast<UINT>(seg.text.size()), nullptr);
        }
        y += t.line_height;
    }
}

} // namespace

void place_icon_title(Window* w, bool repaint) {
    if (!has_icon_title(w) && IsRectEmpty(&w->icon_title)) {
        return;
    }
    TitleLayout t;
    {
        const WindowDC screen{HWND()};
        HFONT font = create_title_font();
        {
            const SelectScope selected(screen.dc(), font);
            t = lay_out(w, screen.dc());
        }
        DeleteObject(font);
    }
    if (!repaint && same_rect(t.box, w->icon_title)) {
        return;
    }
    invalidate_desktop(w->icon_title);
    invalidate_desktop(t.box);
    w->icon_title = t.box;
}

void paint_icon_titles() {
    const auto& top = state().desktop->children;
    if (std::none_of(top.visible().begin(), top.visible().end(),
                     [](const Window* w) { return !IsRectEmpty(&w->icon_title); })) {
        return;
    }
    // The desktop's DC leaves out the windows on it.
    const WindowDC desktop(GetDesktopWindow());
    const HDC dc = desktop.dc();
    HFONT font = create_title_font();
    {
        const SelectScope selected(dc, font);
        const int old_mode = SetBkMode(dc, TRANSPARENT);
        for (const Window* w : state().desktop->children.visible()) {
            const TitleLayout t = lay_out(w, dc);
            if (t.box.right > t.box.left) {
                paint_title(dc, w, t);
            }
        }
        SetBkMode(dc, old_mode);
    }
    DeleteObject(font);
}

Window* icon_title_at(POINT screen) {
    for (Window* w : state().desktop->children.visible()) {
        if ((w->style & WS_MINIMIZE) && PtInRect(&w->icon_title, screen)) {
            return w;
        }
    }
    return nullptr;
}

} // namespace corvane::user
