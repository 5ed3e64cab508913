// Window frames: the layout of the non-client area, WM_NCCALCSIZE,
// WM_NCHITTEST, painting the frame and caption in the classic look, and the
// mouse on the frame (moving, sizing, the caption boxes).
//
// Sections:
//   1. Hooks of the menu, scroll bar and 3D code
//   2. Layout
//   3. Hit testing
//   4. Painting
//   5. Moving and sizing
//   6. The caption boxes and WM_SYSCOMMAND
#include <algorithm>
#include <cstring>

#include "corvane/user/draw_scope.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/nonclient.h"
#include "wnd.h"

namespace corvane::user {

// ---------------------------------------------------------------------------
// 1. Hooks
// ---------------------------------------------------------------------------

void set_menu_bar_hooks(const MenuBarHooks& hooks) {
    // The hooks may be set in part: the layout, painting, mouse and command code below tests each
    // function pointer before it calls it, and a missing one just skips that step.
    state().menu_hooks = hooks;
}

// The reference is to the stored hooks, so a later set_menu_bar_hooks shows through it.
const MenuBarHooks& menu_bar_hooks() {
    return state().menu_hooks;
}

void set_scroll_bar_hooks(const ScrollBarHooks& hooks) {
    state().scroll_hooks = hooks;
}

const ScrollBarHooks& scroll_bar_hooks() {
    return state().scroll_hooks;
}

// paint_nonclient offers the frame to this painter first and falls back to the classic band when
// there is none or when it returns false. The caption, menu bar and scroll bars are painted here
// either way.
void set_frame_painter(FramePainter painter) {
    state().frame_painter = painter;
}

// A child window has no menu bar, so it answers with a null handle, the same as a window without a
// menu or an unknown handle.
HMENU window_menu(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w && !(w->style & WS_CHILD) ? w->menu : HMENU();
}

// Returns false, changing nothing, for an unknown handle or a child window. A null menu is
// accepted and takes the bar away.
bool set_window_menu(HWND hwnd, HMENU menu) {
    Window* w = window_from(hwnd);
    if (!w || (w->style & WS_CHILD)) {
        return false;
    }
    w->menu = menu;
    // The call moves, sizes and reorders nothing; SWP_FRAMECHANGED is what asks for a new client
    // area. The menu must be stored first, since menu_height_of reads w->menu.
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

// ---------------------------------------------------------------------------
// 2. Layout
// ---------------------------------------------------------------------------

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits have to be set. A plain non-zero
// test would give a caption to a window that has a border and nothing more.
bool has_caption(DWORD style) {
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The first match wins: a sizing frame, then a dialog frame, then a thin border. The one result
// serves all four sides.
int frame_thickness(DWORD style, DWORD exstyle) {
    if (style & WS_THICKFRAME) {
        return GetSystemMetrics(SM_CXFRAME);
    }
    // WS_DLGFRAME counts here if WS_BORDER is not set with it. With both bits the window has a
    // caption, and unless WS_EX_DLGMODALFRAME is given it falls through to the thin border.
    if ((exstyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME) {
        return GetSystemMetrics(SM_CXDLGFRAME);
    }
    if (style & WS_BORDER) {
        return GetSystemMetrics(SM_CXBORDER);
    }
    return 0;
}

// The frame of a window of that style and size; menu_height is the bar's
// height (0 without one).
FrameLayout layout_for(DWORD style, DWORD exstyle, int width, int height, int menu_height) {
    // The rectangles are relative to the window's top-left corner, not to the screen or the
    // parent. The layout is built from the outside in: border, caption, menu bar, scroll bars, and
    // the client area gets what is left.
    FrameLayout f;
    if (style & WS_MINIMIZE) {
        f.client = RECT{0, 0, 0, 0}; // an icon: nothing for the program to paint
        return f;
    }
    const int b = frame_thickness(style, exstyle);
    f.border = b;
    int top = b;
    if (has_caption(style)) {
        // With SM_CYCAPTION 20 and a border of 4 the bar is 18 high, from y 4 to 22. Row 22 is its
        // bottom line, so whatever comes next starts at 23.
        const int bar = GetSystemMetrics(SM_CYCAPTION) - 2; // the bar between its two lines
        f.caption = RECT{b, b, width - b, b + bar};
        const int box = GetSystemMetrics(SM_CXSIZE);
        // The boxes are placed from the right edge inwards, one pixel apart for the dividing line.
        // With width 200, border 4 and SM_CXSIZE 18, the maximize box spans 178 to 196 and the
        // minimize box 159 to 177, leaving column 177 for the line.
        int right = width - b;
        if (style & WS_MAXIMIZEBOX) {
            f.max_box = RECT{right - box, b, right, b + bar};
            right -= box + 1;
        }
        if (style & WS_MINIMIZEBOX) {
            f.min_box = RECT{right - box, b, right, b + bar};
            right -= box + 1;
        }
        if (style & WS_SYSMENU) {
            f.sys_box = RECT{b, b, b + box, b + bar};
        }
        top = b + bar + 1;
    }
    if (menu_height > 0) {
        f.menu_bar = RECT{b, top, width - b, top + menu_height};
        top += menu_height;
    }
    // The client area starts as everything inside the border and below the bars, then gives up
    // room to the scroll bars.
    RECT c{b, top, width - b, height - b};
    const int overlap = b > 0 ? 1 : 0; // a bar's outer line lies on the border
    const bool v = style & WS_VSCROLL;
    const bool h = style & WS_HSCROLL;
    if (v) {
        // The bar takes one pixel less from the client than its full width, as its last column
        // lies on the border. With width 200, border 4 and a bar of 17, the client ends at 180 and
        // the bar spans 180 to 197.
        c.right -= GetSystemMetrics(SM_CXVSCROLL) - overlap;
    }
    if (h) {
        c.bottom -= GetSystemMetrics(SM_CYHSCROLL) - overlap;
    }
    // In a window too small for its bars the subtractions can pass the opposite edge. Clamping
    // leaves an empty client area instead of an inverted one, and the bars below are placed from
    // the clamped edges.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    if (v) {
        // The bar starts one pixel higher when something lies above it, so that its top line falls
        // on the line already there. With a horizontal bar as well it stops at the client's
        // bottom, where the size box begins; otherwise it reaches onto the border.
        f.vscroll =
            RECT{c.right, c.top - (top > 0 ? 1 : 0), c.right + GetSystemMetrics(SM_CXVSCROLL),
                 h ? c.bottom : c.bottom + overlap};
    }
    if (h) {
        f.hscroll = RECT{c.left - overlap, c.bottom, v ? c.right : c.right + overlap,
                         c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    if (v && h) {
        // The corner that neither bar covers when both are there.
        f.size_box = RECT{c.right, c.bottom, f.vscroll.right, f.hscroll.bottom};
    }
    f.client = c;
    return f;
}

// Zero means no menu bar: for a child window, a window without a menu, or when no height hook is
// set.
int menu_height_of(const Window* w, int width) {
    if ((w->style & WS_CHILD) || !w->menu || !state().menu_hooks.height) {
        return 0;
    }
    const int b = frame_thickness(w->style, w->exstyle);
    // The hook is given the width between the borders, the same width layout_for gives the menu
    // bar, so the height is measured for the space the bar will really have.
    return state().menu_hooks.height(w->handle, w->menu, width - 2 * b);
}

// Takes only the size from w->rect; its position plays no part, because the layout is relative to
// the window.
FrameLayout layout_of(const Window* w) {
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    return layout_for(w->style, w->exstyle, width, height, menu_height_of(w, width));
}

} // namespace

FrameLayout frame_layout(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w ? layout_of(w) : FrameLayout{};
}

// Asks the window procedure for the client area by sending the window rectangle and taking back
// what it leaves there. nc_default does the usual sum, and a program can answer differently. The
// result is in the same coordinates as w->rect.
void calc_client(Window* w) {
    RECT r = w->rect;
    send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // The program may destroy its window while handling the message; the client area is then left
    // as it was.
    if (w->dead) {
        return;
    }
    // The program's answer can be inverted, so it is brought back to an empty rectangle at worst.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    w->client = r;
}

} // namespace corvane::user

using namespace corvane::user;

// Turns a wanted client rectangle into a window rectangle by laying out a sample window and adding
// its four margins. With a sizing border of 4 and SM_CYCAPTION 20 but no menu, the left and right
// edges move out by 4 and the top by 23.
void WINAPI AdjustWindowRectEx(RECT FAR* r, DWORD style, BOOL menu, DWORD exstyle) {
    if (!r) {
        return;
    }
    // A window that is neither a child nor a popup is an overlapped one and is given a caption
    // even if the style does not name it.
    if (!(style & (WS_CHILD | WS_POPUP))) {
        style |= WS_CAPTION;
    }
    // The frame of a large window: everything but the client area.
    const int w = 1000, h = 1000;
    // WS_MINIMIZE has to be masked out: layout_for gives an icon an empty client area, and the
    // margins would then come from that. A menu is counted as one row, since no real menu is at
    // hand to measure.
    const FrameLayout f =
        layout_for(style & ~WS_MINIMIZE, exstyle, w, h, menu ? GetSystemMetrics(SM_CYMENU) : 0);
    r->left -= f.client.left;
    r->top -= f.client.top;
    r->right += w - f.client.right;
    r->bottom += h - f.client.bottom;
}

void WINAPI AdjustWindowRect(RECT FAR* r, DWORD style, BOOL menu) {
    AdjustWindowRectEx(r, style, menu, 0);
}

namespace corvane::user {

namespace {

// ---------------------------------------------------------------------------
// 3. Hit testing
// ---------------------------------------------------------------------------

LRESULT hit_test(Window* w, POINT screen) {
    const RECT wr = screen_rect(w);
    // An icon has no frame parts. Both the icon and its title answer as caption, so the caption's
    // mouse handling, such as dragging and the double click that restores, works on them.
    if (w->style & WS_MINIMIZE) { // the icon and its title
        return PtInRect(&wr, screen) || PtInRect(&w->icon_title, screen) ? HTCAPTION : HTNOWHERE;
    }
    if (!PtInRect(&wr, screen)) {
        return HTNOWHERE;
    }
    // From here on the point is relative to the window, to match the layout's rectangles.
    const POINT p{screen.x - wr.left, screen.y - wr.top};
    const FrameLayout f = layout_of(w);
    if (PtInRect(&f.client, p)) {
        return HTCLIENT;
    }
    const int width = wr.right - wr.left;
    const int height = wr.bottom - wr.top;
    const int b = f.border;
    // The border is tested before the scroll bars, so the one pixel where a bar overlaps the
    // border belongs to the border. Without a border this is false for any point inside the
    // window.
    const bool in_frame = p.x < b || p.y < b || p.x >= width - b || p.y >= height - b;
    if (in_frame && (w->style & WS_THICKFRAME)) {
        // The corner zones run along the edge for a caption height plus the border. With
        // SM_CYCAPTION 20 and a border of 4, positions 0 to 23 count as the corner, and
        // paint_frame_band draws its notch at 23.
        const int corner = GetSystemMetrics(SM_CYCAPTION) + b;
        const bool left = p.x < corner, right = p.x >= width - corner;
        const bool top = p.y < corner, bottom = p.y >= height - corner;
        if (p.y < b) {
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        }
        if (p.y >= height - b) {
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        }
        if (p.x < b) {
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        }
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (in_frame) {
        return HTBORDER;
    }
    // The three boxes lie inside the caption rectangle, so they must be tested before it or they
    // would never be hit.
    if (PtInRect(&f.sys_box, p)) {
        return HTSYSMENU;
    }
    if (PtInRect(&f.min_box, p)) {
        return HTMINBUTTON;
    }
    if (PtInRect(&f.max_box, p)) {
        return HTMAXBUTTON;
    }
    RECT caption = f.caption;
    caption.bottom += 1; // its bottom line
    if (PtInRect(&caption, p)) {
        return HTCAPTION;
    }
    if (PtInRect(&f.menu_bar, p)) {
        return HTMENU;
    }
    if (PtInRect(&f.vscroll, p)) {
        return HTVSCROLL;
    }
    if (PtInRect(&f.hscroll, p)) {
        return HTHSCROLL;
    }
    if (PtInRect(&f.size_box, p)) {
        return (w->style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    }
    // Points inside the window that belong to no part count as border.
    return HTBORDER;
}

// ---------------------------------------------------------------------------
// 4. Painting
// ---------------------------------------------------------------------------

void fill(HDC dc, const RECT& r, int color) {
    // Empty and inverted rectangles are skipped, so callers can pass a part that the window does
    // not have, as paint_nonclient does with the size box.
    if (r.right > r.left && r.bottom > r.top) {
        FillRect(dc, &r, sys_brush(color));
    }
}

void fill_rgb(HDC dc, const RECT& r, COLORREF c) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    // The brush is made for this one call and has to be deleted again, or each call would leak a
    // GDI object.
    const HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void frame(HDC dc, const RECT& r, int color) {
    if (r.right > r.left && r.bottom > r.top) {
        FrameRect(dc, &r, sys_brush(color));
    }
}

// A triangle of `rows` rows pointing up or down, its widest row 2*rows-1 wide, centred at cx.
void triangle(HDC dc, int cx, int y, int rows, bool up) {
    for (int i = 0; i < rows; ++i) {
        // Half the row's width without its middle pixel. Pointing up with 4 rows it runs 0, 1, 2,
        // 3, which gives rows 1, 3, 5 and 7 pixels wide; pointing down, the reverse.
        const int half = up ? i : rows - 1 - i;
        fill(dc, RECT{cx - half, y + i, cx + half + 1, y + i + 1}, COLOR_BTNTEXT);
    }
}

// A raised caption box: highlight on top and left, a two-pixel shadow below
// and to the right; pressed, the shadow line goes top-left and the face is flat.
void caption_box(HDC dc, const RECT& r, bool pressed) {
    fill(dc, r, COLOR_BTNFACE);
    if (pressed) {
        fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
        return;
    }
    fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, COLOR_BTNHIGHLIGHT);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
    fill(dc, RECT{r.left, r.bottom - 2, r.right, r.bottom}, COLOR_BTNSHADOW);
    fill(dc, RECT{r.right - 2, r.top, r.right, r.bottom}, COLOR_BTNSHADOW);
    // These two single pixels go back to the face colour. They come last because the shadow fills
    // cover them.
    fill(dc, RECT{r.left + 1, r.bottom - 2, r.left + 2, r.bottom - 1}, COLOR_BTNFACE);
    fill(dc, RECT{r.right - 2, r.top + 1, r.right - 1, r.top + 2}, COLOR_BTNFACE);
}

enum class BoxPress { None, Min, Max };

// Paints just the boxes with their dividing lines, so track_box can redraw them on their own while
// the mouse is held. A box the layout left empty is skipped.
void paint_min_max(const Window* w, HDC dc, const FrameLayout& f, BoxPress pressed) {
    const int off = 1;
    if (f.min_box.right > f.min_box.left) {
        const RECT& r = f.min_box;
        fill(dc, RECT{r.left - 1, r.top, r.left, r.bottom}, COLOR_WINDOWFRAME);
        const bool p = pressed == BoxPress::Min;
        caption_box(dc, r, p);
        // A pressed box shows its symbol one pixel further right and down.
        const int d = p ? off : 0;
        // The extra pixel to the left makes up for the right shadow being two wide against a
        // highlight of one. In a box from 159 to 177 the face covers 160 to 174, and the triangle
        // is centred on 167.
        triangle(dc, (r.left + r.right) / 2 - 1 + d, (r.top + r.bottom) / 2 - 2 + d, 4, false);
    }
    if (f.max_box.right > f.max_box.left) {
        const RECT& r = f.max_box;
        fill(dc, RECT{r.left - 1, r.top, r.left, r.bottom}, COLOR_WINDOWFRAME);
        const bool p = pressed == BoxPress::Max;
        caption_box(dc, r, p);
        const int d = p ? off : 0;
        const int cx = (r.left + r.right) / 2 - 1 + d;
        const int cy = (r.top + r.bottom) / 2 + d;
        // A maximized window shows a pair of triangles, up and down, for restoring. With the box's
        // middle at row 13 they fill rows 7 to 10 and 14 to 17; the single triangle fills 10 to
        // 13.
        if (w->style & WS_MAXIMIZE) {
            triangle(dc, cx, cy - 6, 4, true);
            triangle(dc, cx, cy + 1, 4, false);
        } else {
            triangle(dc, cx, cy - 3, 4, true);
        }
    }
}

void paint_sys_box(HDC dc, const RECT& r) {
    fill(dc, r, COLOR_BTNFACE);
    fill(dc, RECT{r.right, r.top, r.right + 1, r.bottom}, COLOR_WINDOWFRAME);
    // The bar that stands for the system menu: white with a black outline
    // and a grey shadow below and to the right.
    const int cy = (r.top + r.bottom) / 2;
    // Three rows high, so the outline drawn around it leaves one white row in the middle. The
    // shadow goes first, one pixel off, and the bar then covers all of it but the right and bottom
    // edges.
    const RECT bar{r.left + 3, cy - 2, r.right - 3, cy + 1};
    fill(dc, RECT{bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, COLOR_BTNSHADOW);
    fill(dc, bar, COLOR_BTNHIGHLIGHT);
    frame(dc, bar, COLOR_WINDOWFRAME);
}

void paint_caption(Window* w, HDC dc, const FrameLayout& f, bool active) {
    const RECT& c = f.caption;
    fill(dc, c, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    fill(dc, RECT{c.left, c.bottom, c.right, c.bottom + 1}, COLOR_WINDOWFRAME);
    if (f.sys_box.right > f.sys_box.left) {
        paint_sys_box(dc, f.sys_box);
    }
    paint_min_max(w, dc, f, BoxPress::None);
    // The title gets the room between the system box and the leftmost box on the right, less the
    // dividing lines. The minimize box is tested first because it stands to the left of the
    // maximize box.
    RECT text = c;
    if (f.sys_box.right > f.sys_box.left) {
        text.left = f.sys_box.right + 1;
    }
    if (f.min_box.right > f.min_box.left) {
        text.right = f.min_box.left - 1;
    } else if (f.max_box.right > f.max_box.left) {
        text.right = f.max_box.left - 1;
    }
    if (text.right <= text.left || w->text.empty()) {
        return;
    }
    const SelectScope font(dc, GetStockObject(SYSTEM_FONT));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color =
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    const int len = static_cast<int>(w->text.size());
    const DWORD ext = GetTextExtent(dc, w->text.c_str(), len);
    const int tw = LOWORD(ext), th = HIWORD(ext);
    // The title is centred, but one that is too wide starts at the left edge so its beginning can
    // be read. With room from 23 to 158 and a text 200 wide, the centred start of -9 becomes 23,
    // and ETO_CLIPPED cuts off the end.
    int x = (text.left + text.right - tw) / 2;
    if (x < text.left) {
        x = text.left;
    }
    const int y = c.top + (c.bottom - c.top - th + 1) / 2;
    ExtTextOut(dc, x, y, ETO_CLIPPED, &text, w->text.c_str(), static_cast<UINT>(len), nullptr);
    // Colour and mode are put back because paint_nonclient hands the same DC to the menu and
    // scroll bar hooks afterwards.
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
}

// Draws the border as nested one-pixel frames, so nothing inside it is touched. With a border of
// 4, ring 0 is the outer line, rings 1 and 2 are the coloured band and ring 3 is the inner line. A
// border of 1 is the outer line alone.
void paint_frame_band(HDC dc, const Window* w, const FrameLayout& f, int width, int height,
                      bool active) {
    const int b = f.border;
    const RECT outer{0, 0, width, height};
    if (b <= 0) {
        return;
    }
    frame(dc, outer, COLOR_WINDOWFRAME);
    if (b == 1) {
        return;
    }
    const bool thick = w->style & WS_THICKFRAME;
    // A dialog frame takes the caption's colours and a sizing frame has its own pair; both follow
    // the active state.
    const int band = thick ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                           : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    for (int i = 1; i < b - 1; ++i) {
        frame(dc, RECT{i, i, width - i, height - i}, band);
    }
    frame(dc, RECT{b - 1, b - 1, width - b + 1, height - b + 1}, COLOR_WINDOWFRAME);
    if (thick) {
        // The notches that mark where sizing by a corner begins.
        const int n = GetSystemMetrics(SM_CYCAPTION) + b - 1;
        fill(dc, RECT{n, 0, n + 1, b}, COLOR_WINDOWFRAME);
        fill(dc, RECT{width - n - 1, 0, width - n, b}, COLOR_WINDOWFRAME);
        fill(dc, RECT{n, height - b, n + 1, height}, COLOR_WINDOWFRAME);
        fill(dc, RECT{width - n - 1, height - b, width - n, height}, COLOR_WINDOWFRAME);
        fill(dc, RECT{0, n, b, n + 1}, COLOR_WINDOWFRAME);
        fill(dc, RECT{0, height - n - 1, b, height - n}, COLOR_WINDOWFRAME);
        fill(dc, RECT{width - b, n, width, n + 1}, COLOR_WINDOWFRAME);
        fill(dc, RECT{width - b, height - n - 1, width, height - n}, COLOR_WINDOWFRAME);
    }
}

// Flashing inverts the look without touching the real state: an active window that is flashed
// looks inactive, and an inactive one looks active.
bool caption_is_active(const Window* w) {
    return w->caption_active != w->flashed;
}

// An icon is drawn over the desktop colour when its class has one. Without one a small blank
// window is drawn instead, with a caption strip in rows 1 to 7 that shows the active state.
void paint_minimised(Window* w, HDC dc, int width, int height) {
    if (w->cls->icon) {
        fill(dc, RECT{0, 0, width, height}, COLOR_BACKGROUND);
        DrawIcon(dc, 0, 0, w->cls->icon);
        return;
    }
    fill_rgb(dc, RECT{0, 0, width, height}, GetSysColor(COLOR_WINDOW));
    frame(dc, RECT{0, 0, width, height}, COLOR_WINDOWFRAME);
    fill(dc, RECT{1, 1, width - 1, 8},
         caption_is_active(w) ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
}

} // namespace

// Paints from the border inwards on a DC for the whole window, whose origin matches the layout's.
// The scroll bars must follow the border, as their outer lines lie on top of it.
void paint_nonclient(Window* w) {
    const HWND hwnd = w->handle;
    const WindowDC window_dc(hwnd, HGDIOBJ(), WindowDC::Area::Whole);
    const HDC dc = window_dc.dc();
    if (!dc) {
        return;
    }
    const int width = w->rect.right - w->rect.left;
    const int height = w->rect.bottom - w->rect.top;
    if (w->style & WS_MINIMIZE) {
        paint_minimised(w, dc, width, height);
        return;
    }
    const FrameLayout f = layout_of(w);
    const bool active = caption_is_active(w);
    const FramePainter painter = state().frame_painter;
    if (!painter || !painter(hwnd, dc, f, active)) {
        paint_frame_band(dc, w, f, width, height, active);
    }
    if (has_caption(w->style)) {
        paint_caption(w, dc, f, active);
    }
    if (f.menu_bar.bottom > f.menu_bar.top && state().menu_hooks.paint) {
        state().menu_hooks.paint(hwnd, w->menu, dc, f.menu_bar);
    }
    if (state().scroll_hooks.paint) {
        if (f.vscroll.bottom > f.vscroll.top) {
            state().scroll_hooks.paint(hwnd, SB_VERT, dc, f.vscroll);
        }
        if (f.hscroll.right > f.hscroll.left) {
            state().scroll_hooks.paint(hwnd, SB_HORZ, dc, f.hscroll);
        }
    }
    fill(dc, f.size_box, COLOR_BTNFACE);
}

// ---------------------------------------------------------------------------
// 5. Moving and sizing
// ---------------------------------------------------------------------------

namespace {

// Fills in the system's limits and lets the program change them through WM_GETMINMAXINFO. The
// handler may destroy the window, so the caller has to look the handle up again before using it.
MINMAXINFO min_max_info(Window* w) {
    MINMAXINFO mm{};
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    mm.ptMaxSize = POINT{sw, sh};
    mm.ptMaxPosition = POINT{0, 0};
    mm.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    // A window may be dragged larger than the screen by its frame on each side: 640 wide with a
    // frame of 4 gives 648.
    mm.ptMaxTrackSize =
        POINT{sw + 2 * GetSystemMetrics(SM_CXFRAME), sh + 2 * GetSystemMetrics(SM_CYFRAME)};
    send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

// The window's new rectangle (parent coordinates) when the mouse moved by dx, dy
// from where the drag began; `edge` is the SC_SIZE edge code, 0 for a move.
RECT dragged_rect(const RECT& start, int edge, int dx, int dy, const MINMAXINFO& mm) {
    // Works from the rectangle at the start of the drag, not the current one. An edge held at a
    // limit therefore picks up the mouse again exactly where it left it.
    RECT r = start;
    if (edge == 0) {
        OffsetRect(&r, dx, dy);
        return r;
    }
    // The codes run 1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom left, 8
    // bottom right. A corner sets two flags, one for each direction.
    const bool left = edge == 1 || edge == 4 || edge == 7;
    const bool right = edge == 2 || edge == 5 || edge == 8;
    const bool top = edge == 3 || edge == 4 || edge == 5;
    const bool bottom = edge == 6 || edge == 7 || edge == 8;
    if (left) {
        // The opposite edge stays put and the limits are measured from it. With a window from 100
        // to 300 and a least width of 112, dragging the left edge by 150 stops at 188 instead of
        // 250.
        r.left = std::clamp(start.left + dx, start.right - mm.ptMaxTrackSize.x,
                            start.right - mm.ptMinTrackSize.x);
    }
    if (right) {
        r.right = std::clamp(start.right + dx, start.left + mm.ptMinTrackSize.x,
                             start.left + mm.ptMaxTrackSize.x);
    }
    if (top) {
        r.top = std::clamp(start.top + dy, start.bottom - mm.ptMaxTrackSize.y,
                           start.bottom - mm.ptMinTrackSize.y);
    }
    if (bottom) {
        r.bottom = std::clamp(start.bottom + dy, start.top + mm.ptMinTrackSize.y,
                              start.top + mm.ptMaxTrackSize.y);
    }
    return r;
}

// The modal loop of a move or a size: the window follows the mouse (or the
// arrow keys) until the button goes up or Enter; Esc puts it back.
void track_move_size(Window* w, int edge, POINT start_pt, bool by_mouse) {
    const HWND hwnd = w->handle;
    const RECT start = w->rect;
    // The limits matter for sizing alone, so a move does not ask for them. Asking runs the
    // program's code, hence the check of the handle that follows.
    const MINMAXINFO mm = edge ? min_max_info(w) : MINMAXINFO{};
    if (!window_from(hwnd)) {
        return;
    }
    if (!by_mouse && edge) {
        edge = 8; // the keyboard sizes by the bottom-right corner
    }
    SetCapture(hwnd);
    send(w, WM_ENTERSIZEMOVE, 0, 0);
    POINT key_offset{0, 0};
    // The offsets are totals since the drag began, not steps since the last message. A move also
    // passes SWP_NOSIZE, so the size is left alone.
    const auto place = [&](int dx, int dy) {
        const RECT r = dragged_rect(start, edge, dx, dy, mm);
        SetWindowPos(hwnd, HWND(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | (edge ? 0 : SWP_NOSIZE));
    };
    MSG msg;
    for (;;) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // WM_QUIT was meant for the program's own loop. It is posted again so that loop sees
            // it too once this one has ended.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!window_from(hwnd)) {
            return;
        }
        // A message filter hook sees each message first and can take it; the flag tells it whether
        // this is a move or a size.
        if (CallMsgFilter(&msg, edge ? MSGF_SIZE : MSGF_MOVE)) {
            continue;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            if (by_mouse) {
                place(msg.pt.x - start_pt.x, msg.pt.y - start_pt.y);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            if (by_mouse) {
                // The window is placed once more at the point of release, which may differ from
                // the last move message handled.
                place(msg.pt.x - start_pt.x, msg.pt.y - start_pt.y);
            }
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            const int step = 8;
            switch (msg.wParam) {
            case VK_LEFT:
                // The steps add up in key_offset: three presses right and one up give 24, -8 from
                // the start.
                key_offset.x -= step;
                break;
            case VK_RIGHT:
                key_offset.x += step;
                break;
            case VK_UP:
                key_offset.y -= step;
                break;
            case VK_DOWN:
                key_offset.y += step;
                break;
            case VK_RETURN:
                // A break would leave only the switch, so the jump is needed to end the loop as
                // well.
                goto done;
            case VK_ESCAPE:
                // SWP_NOSIZE is left out here, so one call puts back both position and size.
                SetWindowPos(hwnd, HWND(), start.left, start.top, start.right - start.left,
                             start.bottom - start.top, SWP_NOZORDER | SWP_NOACTIVATE);
                goto done;
            default:
                break;
            }
            if (!by_mouse) {
                place(key_offset.x, key_offset.y);
            }
            continue;
        }
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
            msg.message == WM_SYSCHAR) {
            continue;
        }
        // Other mouse messages are dropped, so no window acts on clicks while the drag is on.
        if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
            (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
            continue;
        }
        // Painting, timers and the like still run during the drag. Their handlers can destroy the
        // window or take the capture, and either one ends the loop.
        DispatchMessage(&msg);
        if (!window_from(hwnd)) {
            return;
        }
        if (GetCapture() != hwnd) {
            break;
        }
    }
done:
    // Capture is given up only if this window still holds it, as another one may have taken it
    // meanwhile.
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    // Looked up afresh, because w may no longer be valid after the loop.
    if (Window* again = window_from(hwnd)) {
        send(again, WM_EXITSIZEMOVE, 0, 0);
    }
}

// ---------------------------------------------------------------------------
// 6. The caption boxes and WM_SYSCOMMAND
// ---------------------------------------------------------------------------

// Holds a caption box down while the button is: true when it was let go
// over the box.
bool track_box(Window* w, int hit) {
    const HWND hwnd = w->handle;
    const BoxPress which = hit == HTMINBUTTON ? BoxPress::Min : BoxPress::Max;
    // Draws straight onto the window without waiting for WM_NCPAINT. The window and its layout are
    // fetched each time, since messages dispatched by the loop can change either.
    const auto draw = [&](bool pressed) {
        Window* x = window_from(hwnd);
        if (!x) {
            return;
        }
        const WindowDC dc(hwnd, HGDIOBJ(), WindowDC::Area::Whole);
        paint_min_max(x, dc.dc(), layout_of(x), pressed ? which : BoxPress::None);
    };
    const auto inside = [&](POINT pt) {
        Window* x = window_from(hwnd);
        return x && hit_test(x, pt) == hit;
    };
    SetCapture(hwnd);
    draw(true);
    bool pressed = true;
    MSG msg;
    for (;;) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            pressed = false;
            break;
        }
        if (!window_from(hwnd)) {
            return false;
        }
        if (msg.message == WM_MOUSEMOVE) {
            const bool in = inside(msg.pt);
            // Redraws only when the mouse crosses the edge of the box; sliding off lets the box up
            // and sliding back presses it again.
            if (in != pressed) {
                draw(pressed = in);
            }
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            // The point of release decides, not the last state drawn.
            pressed = inside(msg.pt);
            break;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            continue;
        }
        DispatchMessage(&msg);
        if (!window_from(hwnd)) {
            return false;
        }
        if (GetCapture() != hwnd) {
            // Losing the capture cancels the press, so no command follows.
            pressed = false;
            break;
        }
    }
    if (GetCapture() == hwnd) {
        ReleaseCapture();
    }
    draw(false);
    return pressed;
}

// Carries out the commands sent by nc_button_down, the double clicks and the program itself. The
// cases that run a modal loop or program code do not touch w afterwards, as the window may be gone
// by then.
LRESULT sys_command(Window* w, WPARAM cmd, LPARAM lParam) {
    const HWND hwnd = w->handle;
    // The coordinates are signed: a point left of or above the main screen's origin would become a
    // large positive number without the casts.
    const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    // The low four bits are not part of the command. SC_SIZE keeps its edge code there, and for
    // both SC_MOVE and SC_SIZE a non-zero value means the mouse is dragging.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE:
        if (!(w->cls->style & CS_NOCLOSE)) {
            send(w, WM_CLOSE, 0, 0);
        }
        return 0;
    case SC_MOVE:
        if (!(w->style & WS_MAXIMIZE)) {
            track_move_size(w, 0, pt, (cmd & 0x000F) != 0);
        }
        return 0;
    case SC_SIZE:
        if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) {
            track_move_size(w, static_cast<int>(cmd & 0x000F), pt, (cmd & 0x000F) != 0);
        }
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        if (state().menu_hooks.sys_command) {
            state().menu_hooks.sys_command(hwnd, static_cast<UINT>(cmd & 0xFFF0), lParam);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT nc_button_down(Window* w, WPARAM hit, LPARAM lParam, UINT msg) {
    const HWND hwnd = w->handle;
    const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    switch (hit) {
    case HTCAPTION:
        if (!(w->style & WS_MAXIMIZE)) {
            // HTCAPTION lands in the low four bits and marks the move as a mouse drag. Going
            // through WM_SYSCOMMAND lets the program see or refuse it.
            send(w, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
        }
        return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        if (w->style & WS_THICKFRAME) {
            // The hit codes from HTLEFT to HTBOTTOMRIGHT run from 10 to 17, which gives the edge
            // codes 1 to 8 that dragged_rect expects; HTTOPLEFT is 13 and becomes 4.
            send(w, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (hit - HTLEFT + 1)), lParam);
        }
        return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON:
        // track_box runs a message loop, so w is looked up again before its style is read. The
        // command then follows the window's state at release, not at the press.
        if (track_box(w, static_cast<int>(hit)) && (w = window_from(hwnd))) {
            WPARAM cmd = hit == HTMINBUTTON         ? SC_MINIMIZE
                         : (w->style & WS_MAXIMIZE) ? SC_RESTORE
                                                    : SC_MAXIMIZE;
            send(w, WM_SYSCOMMAND, cmd, lParam);
        }
        return 0;
    case HTSYSMENU:
    case HTMENU:
        if (state().menu_hooks.nc_mouse) {
            state().menu_hooks.nc_mouse(hwnd, msg, static_cast<int>(hit), pt);
        }
        return 0;
    case HTVSCROLL:
    case HTHSCROLL:
        if (state().scroll_hooks.nc_mouse) {
            state().scroll_hooks.nc_mouse(hwnd, msg, static_cast<int>(hit), pt);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

// The default handling of the non-client messages. For any other message handled comes back false
// and the result means nothing.
LRESULT nc_default(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case WM_NCCALCSIZE: {
        // With wParam set, lParam points to NCCALCSIZE_PARAMS and its first rectangle is the new
        // window rectangle; otherwise it points to a single rectangle. Either way the client area
        // is written over it.
        RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                         : reinterpret_cast<RECT*>(lParam);
        if (!r) {
            return 0;
        }
        const int width = r->right - r->left;
        const int height = r->bottom - r->top;
        // The layout uses the size in the message, not w->rect, because the two can differ.
        const FrameLayout f =
            layout_for(w->style, w->exstyle, width, height, menu_height_of(w, width));
        // A copy is needed, as each edge of the result is worked out from the old left and top.
        const RECT outer = *r;
        *r = RECT{outer.left + f.client.left, outer.top + f.client.top, outer.left + f.client.right,
                  outer.top + f.client.bottom};
        return 0;
    }
    case WM_NCHITTEST:
        return hit_test(
            w, POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))});
    case WM_NCPAINT:
        paint_nonclient(w);
        return 0;
    case WM_NCACTIVATE:
        w->caption_active = wParam != 0;
        // A real change of activation ends any flashing, so the caption shows the true state
        // again.
        w->flashed = false;
        // A window without a caption and with a border of at most one pixel looks the same in both
        // states, so it is not repainted.
        if (has_caption(w->style) || (w->style & WS_MINIMIZE) ||
            frame_thickness(w->style, w->exstyle) > 1) {
            frame_needs_paint(w);
        }
        return TRUE;
    case WM_NCLBUTTONDOWN:
        return nc_button_down(w, wParam, lParam, msg);
    case WM_NCLBUTTONDBLCLK:
        // The order matters: hit_test reports an icon as caption, so the minimized case must come
        // before the maximize test, or an icon with a maximize box would be maximized instead of
        // restored.
        if (wParam == HTSYSMENU && (w->style & WS_SYSMENU)) {
            send(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else if (wParam == HTCAPTION && (w->style & WS_MINIMIZE)) {
            send(w, WM_SYSCOMMAND, SC_RESTORE, lParam); // an icon opens again
        } else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
            send(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        } else if (wParam == HTVSCROLL || wParam == HTHSCROLL || wParam == HTMENU ||
                   wParam == HTMINBUTTON || wParam == HTMAXBUTTON) {
            return nc_button_down(w, wParam, lParam, msg); // a quick second press is a press
        }
        return 0;
    case WM_SYSCOMMAND:
        return sys_command(w, wParam, lParam);
    default:
        handled = false;
        return 0;
    }
}

} // namespace corvane::user

// Returns how the caption looked before the call, flash included. For an active window the first
// call with invert set returns TRUE and shows it inactive; the second returns FALSE and shows it
// active. With invert clear, the true state comes back.
BOOL WINAPI FlashWindow(HWND hwnd, BOOL invert) {
    Window* w = window_from(hwnd);
    if (!w) {
        return FALSE;
    }
    const BOOL was_active = w->caption_active != w->flashed;
    w->flashed = invert ? !w->flashed : false;
    frame_needs_paint(w);
    return was_active;
}
