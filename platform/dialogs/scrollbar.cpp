// Scroll bars: the bars of windows with WS_VSCROLL or WS_HSCROLL, and the
// Scrollbar control (SBS_VERT, SBS_HORZ).
//
// Sections:
//   1. State and geometry
//   2. Painting
//   3. Tracking a press: arrows and page areas repeat by timer, the thumb drags
//   4. Window scroll bars and their functions
//   5. The Scrollbar control
//
// Both kinds share the geometry, the painting and the tracking loop; they
// differ in where the bar lies (the frame or the client area) and in who is
// told (the window itself with lParam 0, or the control's parent with the
// control in the high word of lParam).
#include <algorithm>
#include <map>

#include "control_base.h"
#include "control_common.h"
#include "corvane/dialogs/control_look.h"
#include "dialogs_state.h"
#include "scrollbar_internal.h"
#include "windows.h"

namespace corvane::user {

namespace {

// ---------------------------------------------------------------------------
// 1. State and geometry
// ---------------------------------------------------------------------------

constexpr UINT kRepeatTimer = 0xFFF0;
// Milliseconds before the first repeat. It is longer than kRepeatDelay so that a short click
// scrolls by one step only.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;

// None is both the hit result for a spot that does nothing and the value painted when nothing is
// held down.
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// All rectangles share the coordinates of the bar handed to geometry(): client, window or screen.
// `thumb` stays empty while has_thumb is false.
struct Geometry {
    bool vertical = true;
    RECT bar{};
    RECT up{}, down{}, track{}, thumb{};
    bool has_thumb = false;
};

int along(const RECT& r, bool vertical, bool start) {
    return vertical ? (start ? r.top : r.bottom) : (start ? r.left : r.right);
}

int along(POINT p, bool vertical) {
    return vertical ? p.y : p.x;
}

RECT span(const RECT& bar, bool vertical, int from, int to) {
    return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
}

// Lays out the bar along its axis. Take a vertical bar 16 wide from 0 to 100 with a 16-pixel
// thumb: the arrows are 0..16 and 84..100, the track is 15..85, and the thumb has 70 - 16 = 54
// pixels of travel. In a range of 0..100, position 50 puts its leading edge at 15 + 50 * 54 / 100
// = 42.
Geometry geometry(const RECT& bar, bool vertical, const ScrollState& s) {
    Geometry g;
    g.vertical = vertical;
    g.bar = bar;
    const int a = along(bar, vertical, true), b = along(bar, vertical, false);
    const int length = b - a;
    const int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // Half the length is the limit, so the arrows of a short bar shrink instead of overlapping: 20
    // long and 16 thick gives two arrows of 10.
    const int arrow = std::min(thickness, length / 2);
    g.up = span(bar, vertical, a, a + arrow);
    g.down = span(bar, vertical, b - arrow, b);
    // Neighbouring parts share their black edge line.
    const int t0 = a + arrow - 1, t1 = b - arrow + 1;
    g.track = span(bar, vertical, t0, t1);
    const int thumb = vertical ? GetSystemMetrics(SM_CYVTHUMB) : GetSystemMetrics(SM_CXHTHUMB);
    const int room = t1 - t0 - thumb;
    // Requiring max above min also keeps the division below from dividing by zero. A single
    // disabled arrow leaves the thumb in place; ESB_DISABLE_BOTH removes it.
    g.has_thumb = s.max > s.min && room >= 0 && s.disabled != ESB_DISABLE_BOTH;
    if (g.has_thumb) {
        const int at =
            t0 + static_cast<int>(static_cast<long>(s.pos - s.min) * room / (s.max - s.min));
        g.thumb = span(bar, vertical, at, at + thumb);
    }
    return g;
}

// The arrows are tested before the thumb because the track overlaps each by one pixel, and that
// shared line counts as arrow. PtInRect and the comparisons leave out the far edge: with a thumb
// at 42..58, 41 is PageUp, 57 is Thumb and 58 is PageDown.
Part hit(const Geometry& g, POINT pt) {
    if (!PtInRect(&g.bar, pt)) {
        return Part::None;
    }
    if (PtInRect(&g.up, pt)) {
        return Part::LineUp;
    }
    if (PtInRect(&g.down, pt)) {
        return Part::LineDown;
    }
    // Without a thumb nothing divides the track into page areas, so a press there does nothing.
    if (!g.has_thumb) {
        return Part::None;
    }
    const int p = along(pt, g.vertical);
    if (p < along(g.thumb, g.vertical, true)) {
        return Part::PageUp;
    }
    if (p >= along(g.thumb, g.vertical, false)) {
        return Part::PageDown;
    }
    return Part::Thumb;
}

// The position a thumb dragged to `start` (its leading edge) stands for.
int pos_for_thumb(const Geometry& g, const ScrollState& s, int start) {
    const int t0 = along(g.track, g.vertical, true);
    const int thumb = along(g.thumb, g.vertical, false) - along(g.thumb, g.vertical, true);
    const int room = along(g.track, g.vertical, false) - t0 - thumb;
    // A thumb that cannot travel stands for the minimum; this also keeps `room` from being a zero
    // divisor below.
    if (room <= 0) {
        return s.min;
    }
    const int offset = std::clamp(start - t0, 0, room);
    // The inverse of the placement in geometry(), with room / 2 added to round to the nearest
    // position. With 54 pixels for 0..100, offset 27 gives 2727 / 54 = 50 and offset 28 gives 2827
    // / 54 = 52, so a drag can step over positions when the range is larger than the travel.
    return s.min +
           static_cast<int>((static_cast<long>(offset) * (s.max - s.min) + room / 2) / room);
}

// Horizontal bars use the same codes, left counting as up and right as down. Thumb has no code
// here because track() reports drags with its own codes.
WPARAM code_of(Part p) {
    switch (p) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::LineDown:
        return SB_LINEDOWN;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// ---------------------------------------------------------------------------
// 2. Painting
// ---------------------------------------------------------------------------

// `drag_thumb` places the thumb where a drag holds it instead of at the position.
void paint_bar(HWND hwnd, HDC dc, const Geometry& g, const ScrollState& s, Part pressed,
               const RECT* drag_thumb) {
    const ControlLook& look = control_look(hwnd);
    const bool enabled = IsWindowEnabled(hwnd);
    // An empty range greys both arrows, whatever `disabled` says.
    const bool up_on = enabled && !(s.disabled & ESB_DISABLE_LTUP) && s.max > s.min;
    const bool down_on = enabled && !(s.disabled & ESB_DISABLE_RTDN) && s.max > s.min;
    const RECT& t = g.track;
    look.scroll_track(dc, t, false);
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    HBRUSH edge = CreateSolidBrush(frame);
    // The one-pixel lines along the two long sides of the track; the short ends are covered by the
    // arrow buttons painted later.
    const RECT e1 = g.vertical ? RECT{t.left, t.top, t.left + 1, t.bottom}
                               : RECT{t.left, t.top, t.right, t.top + 1};
    const RECT e2 = g.vertical ? RECT{t.right - 1, t.top, t.right, t.bottom}
                               : RECT{t.left, t.bottom - 1, t.right, t.bottom};
    FillRect(dc, &e1, edge);
    FillRect(dc, &e2, edge);
    DeleteObject(edge);
    // Shows the page area being held. It is painted over the finished track, so it is trimmed by a
    // pixel at the arrow end and on both long sides to keep the edge lines. With the thumb at 42
    // and the track starting at 15, PageUp fills 16..42.
    if (g.has_thumb && (pressed == Part::PageUp || pressed == Part::PageDown)) {
        RECT area = pressed == Part::PageUp ? span(t, g.vertical, along(t, g.vertical, true) + 1,
                                                   along(g.thumb, g.vertical, true))
                                            : span(t, g.vertical, along(g.thumb, g.vertical, false),
                                                   along(t, g.vertical, false) - 1);
        if (g.vertical) {
            InflateRect(&area, -1, 0);
        } else {
            InflateRect(&area, 0, -1);
        }
        look.scroll_track(dc, area, true);
    }
    look.arrow_button(dc, g.up, g.vertical ? Arrow::Up : Arrow::Left, pressed == Part::LineUp,
                      up_on);
    look.arrow_button(dc, g.down, g.vertical ? Arrow::Down : Arrow::Right,
                      pressed == Part::LineDown, down_on);
    // The thumb goes on last, over the track and any pressed area. A disabled window shows none
    // even though its geometry has one.
    if (g.has_thumb && enabled) {
        look.scroll_thumb(dc, drag_thumb ? *drag_thumb : g.thumb);
    }
}

// ---------------------------------------------------------------------------
// 3. Tracking a press
// ---------------------------------------------------------------------------

// Where a bar lives and whom it tells.
struct BarSite {
    HWND hwnd;    // the window whose bar it is (or the control)
    HWND notify;  // receives WM_HSCROLL or WM_VSCROLL
    HWND control; // the control in lParam, or null for a window bar
    bool vertical = true;
    bool in_frame = false; // a window bar: painted in the frame
    // Screen coordinates let track() treat frame bars and controls alike. The rectangle is taken
    // once, when the press starts, and is not refreshed during it.
    RECT screen_rect{};    // the bar, screen coordinates
};

// Declared ahead because tracking needs it, while its definition needs the control table further
// down.
ScrollState* state_of(const BarSite& site);

// Draws straight to the window instead of waiting for a paint message, so feedback is immediate
// during the tracking loop. `drag_thumb` is in screen coordinates, like site.screen_rect, and both
// are shifted to the origin of the DC used.
void repaint(const BarSite& site, Part pressed, const RECT* drag_thumb) {
    ScrollState* s = state_of(site);
    if (!s || !IsWindow(site.hwnd)) {
        return;
    }
    RECT wr;
    GetWindowRect(site.hwnd, &wr);
    POINT origin{0, 0};
    const WindowDC dc(site.hwnd, HGDIOBJ(),
                      site.in_frame ? WindowDC::Area::Whole : WindowDC::Area::Client);
    // A whole-window DC has its origin at the window's outer corner, a client DC at the corner of
    // the client area.
    if (site.in_frame) {
        origin = POINT{wr.left, wr.top};
    } else {
        ClientToScreen(site.hwnd, &origin);
    }
    RECT bar = site.screen_rect;
    OffsetRect(&bar, -origin.x, -origin.y);
    const Geometry g = geometry(bar, site.vertical, *s);
    RECT thumb{};
    if (drag_thumb) {
        thumb = *drag_thumb;
        OffsetRect(&thumb, -origin.x, -origin.y);
    }
    paint_bar(site.hwnd, dc.dc(), g, *s, pressed, drag_thumb ? &thumb : nullptr);
}

// Only the low 16 bits of `pos` travel, so -1 arrives as 0xFFFF. SendMessage returns after the
// receiver has run, and the receiver may change the range or destroy the window; callers must
// check again before using either.
void send_scroll(const BarSite& site, WPARAM code, int pos) {
    const UINT msg = site.vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(site.notify, msg, code, MAKELPARAM(static_cast<WORD>(pos), site.control.value()));
}

// The SHORT casts keep the sign: under capture the mouse can be left of or above the client area,
// which gives negative coordinates.
POINT screen_point(const MSG& msg) {
    POINT pt{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
    ClientToScreen(msg.hwnd, &pt);
    return pt;
}

// Runs its own message loop until the button is released, the capture is lost, the window goes or
// WM_QUIT arrives. Arrows and page areas send their code at once and then by timer; a thumb sends
// SB_THUMBTRACK for each new position and SB_THUMBPOSITION at the end. SB_ENDSCROLL closes either
// sequence. Nothing here writes the stored position: the receiver has to call SetScrollPos.
void track(const BarSite& site, POINT start) {
    ScrollState* s = state_of(site);
    if (!s) {
        return;
    }
    Geometry g = geometry(site.screen_rect, site.vertical, *s);
    const Part part = hit(g, start);
    if (part == Part::None) {
        return;
    }
    // A disabled arrow or an empty range ends the press before any capture or message, so the
    // receiver hears nothing.
    if ((part == Part::LineUp && (s->disabled & ESB_DISABLE_LTUP)) ||
        (part == Part::LineDown && (s->disabled & ESB_DISABLE_RTDN)) || s->max <= s->min) {
        return;
    }
    // Capture keeps mouse messages coming when the pointer leaves the bar; losing it is also the
    // loop's signal to stop.
    SetCapture(site.hwnd);
    // The distance from the thumb's leading edge to the press point, kept for the whole drag so
    // that the thumb does not jump to the mouse. With the thumb at 42 and a press at 50 it is 8,
    // so moving to 60 puts the edge at 52.
    const int grab = along(start, site.vertical) - along(g.thumb, site.vertical, true);
    const int thumb_len =
        along(g.thumb, site.vertical, false) - along(g.thumb, site.vertical, true);
    RECT drag = g.thumb;
    // Starting from the current position means that movement within it sends no SB_THUMBTRACK, and
    // a release without movement reports that same position.
    int drag_pos = s->pos;
    Part shown = part;
    if (part == Part::Thumb) {
        repaint(site, Part::None, &drag);
    } else {
        repaint(site, part, nullptr);
        send_scroll(site, code_of(part), 0);
        SetTimer(site.hwnd, kRepeatTimer, kFirstDelay, nullptr);
    }
    POINT mouse = start;
    bool quit = false;
    WPARAM quit_code = 0;
    for (;;) {
        // Any message handled in the last pass may have destroyed the window, moved the capture or
        // removed the state, so all three are checked and `s` is fetched anew before it is used.
        if (!IsWindow(site.hwnd) || GetCapture() != site.hwnd || !(s = state_of(site))) {
            break;
        }
        MSG msg;
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            quit = true;
            quit_code = msg.wParam;
            break;
        }
        if (msg.message == WM_LBUTTONUP) {
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            mouse = screen_point(msg);
            if (part == Part::Thumb) {
                const int lead = along(mouse, site.vertical) - grab;
                // Computed again because the receiver may have changed the range since the last
                // move.
                g = geometry(site.screen_rect, site.vertical, *s);
                const int t0 = along(g.track, site.vertical, true);
                const int t1 = along(g.track, site.vertical, false) - thumb_len;
                // std::clamp needs its upper bound no lower than its lower one, hence the max. In
                // a track of 15..85 a 16-pixel thumb may start anywhere from 15 to 69.
                const int at = std::clamp(lead, t0, std::max(t0, t1));
                drag = span(g.bar, site.vertical, at, at + thumb_len);
                const int pos = pos_for_thumb(g, *s, at);
                repaint(site, Part::None, &drag);
                if (pos != drag_pos) {
                    drag_pos = pos;
                    send_scroll(site, SB_THUMBTRACK, pos);
                }
            } else {
                g = geometry(site.screen_rect, site.vertical, *s);
                // Sliding off the pressed part shows it released, and sliding back shows it
                // pressed again; the press itself goes on in both cases.
                const Part now = hit(g, mouse) == part ? part : Part::None;
                if (now != shown) {
                    shown = now;
                    repaint(site, shown, nullptr);
                }
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == site.hwnd && msg.wParam == kRepeatTimer) {
            g = geometry(site.screen_rect, site.vertical, *s);
            // Scrolls only while the mouse is over the part first pressed. This is also what stops
            // paging: once the receiver has moved the thumb under the mouse, the hit is Thumb and
            // no longer the page area.
            if (hit(g, mouse) == part) {
                send_scroll(site, code_of(part), 0);
                if ((s = state_of(site)) != nullptr) {
                    repaint(site, part, nullptr);
                }
            }
            // Setting the same timer id again replaces the first delay with the short one. It is
            // done even when the mouse is off the part, so repeating resumes when it returns.
            SetTimer(site.hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            continue;
        }
        // Other mouse messages, and the keys below, are dropped so that no window acts on them in
        // mid-press. The rest, such as WM_PAINT, are dispatched as usual.
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            continue;
        }
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            continue;
        }
        DispatchMessage(&msg);
    }
    if (IsWindow(site.hwnd)) {
        KillTimer(site.hwnd, kRepeatTimer);
        // Released only if still held here, since another window may have taken the capture and
        // thereby ended the loop.
        if (GetCapture() == site.hwnd) {
            ReleaseCapture();
        }
        if (part == Part::Thumb) {
            send_scroll(site, SB_THUMBPOSITION, drag_pos);
        }
        // Each message sent may lead the receiver to destroy the window, so it is checked again
        // before every further step.
        if (IsWindow(site.hwnd)) {
            send_scroll(site, SB_ENDSCROLL, 0);
        }
        if (IsWindow(site.hwnd)) {
            repaint(site, Part::None, nullptr);
        }
    }
    // The loop took WM_QUIT out of the queue, so it is posted again for the caller's message loop
    // to end on.
    if (quit) {
        PostQuitMessage(quit_code);
    }
}

// ---------------------------------------------------------------------------
// 4. Window scroll bars
// ---------------------------------------------------------------------------

// A window's entry goes with it (forget_window_scroll_bars).
std::map<WORD, WindowBars>& window_bars() {
    return dialogs_state().window_bars;
}

// Any value other than SB_HORZ yields the vertical bar, so any_state filters `bar` before it calls
// this. The pointer leads into the map: entries added for other windows leave it valid, but
// forgetting this window does not.
ScrollState* window_state(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    WindowBars& w = window_bars()[hwnd.value()];
    return bar == SB_HORZ ? &w.horz : &w.vert;
}

struct ControlData {
    ScrollState state;
    bool focused = false;
};

ControlTable<ControlData> g_controls;

ScrollState* state_of(const BarSite& site) {
    if (site.control) {
        ControlData* c = g_controls.get(site.control);
        return c ? &c->state : nullptr;
    }
    return window_state(site.hwnd, site.vertical ? SB_VERT : SB_HORZ);
}

// SWP_FRAMECHANGED has the frame worked out and drawn again; the other flags keep place, size,
// stacking order and activation as they are.
void redraw_window_bar(HWND hwnd) {
    SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

ScrollState* window_scroll_state(HWND hwnd, int bar) {
    return window_state(hwnd, bar);
}

// Entries are keyed by handle value, so one left behind would pass its range and position to a
// later window given the same handle.
void forget_window_scroll_bars(HWND hwnd) {
    window_bars().erase(hwnd.value());
}

void paint_window_scroll_bar(HWND hwnd, HDC window_dc, int bar, const RECT& rect) {
    ScrollState* s = window_state(hwnd, bar);
    if (!s) {
        return;
    }
    const Geometry g = geometry(rect, bar == SB_VERT, *s);
    paint_bar(hwnd, window_dc, g, *s, Part::None, nullptr);
}

// `control` stays null, which makes state_of use the window's own bars and leaves the high word of
// lParam zero. Returns only when the press is over.
void track_window_scroll_bar(HWND hwnd, int bar, const RECT& screen_rect, POINT screen_pt) {
    BarSite site;
    site.hwnd = hwnd;
    site.notify = hwnd;
    site.vertical = bar == SB_VERT;
    site.in_frame = true;
    site.screen_rect = screen_rect;
    track(site, screen_pt);
}

namespace {

// ---------------------------------------------------------------------------
// 5. The Scrollbar control
// ---------------------------------------------------------------------------

bool control_vertical(HWND hwnd) {
    return GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT;
}

RECT control_screen_rect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

BarSite control_site(HWND hwnd) {
    BarSite site;
    site.hwnd = hwnd;
    site.notify = GetParent(hwnd);
    site.control = hwnd;
    site.vertical = control_vertical(hwnd);
    site.screen_rect = control_screen_rect(hwnd);
    return site;
}

// The mouse goes through track(), while keys send their codes directly. Neither moves the thumb
// here; the parent does that in answer to the messages.
LRESULT scrollbar_message(HWND hwnd, ControlData& c, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave the arrow keys to the control instead of moving the
        // focus with them.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; it is handled as
    // a press so that fast clicking loses no steps.
    case WM_LBUTTONDBLCLK: {
        if ((GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) && GetFocus() != hwnd) {
            SetFocus(hwnd);
        }
        POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        ClientToScreen(hwnd, &pt);
        track(control_site(hwnd), pt);
        return 0;
    }
    case WM_KEYDOWN: {
        // Stands for "no scrolling" below. Arrow keys across the bar's direction keep it, so
        // VK_LEFT on a vertical bar sends nothing.
        WPARAM code = SB_ENDSCROLL;
        const bool v = control_vertical(hwnd);
        switch (wParam) {
        case VK_UP:
            code = v ? SB_LINEUP : SB_ENDSCROLL;
            break;
        case VK_LEFT:
            code = v ? SB_ENDSCROLL : SB_LINEUP;
            break;
        case VK_DOWN:
            code = v ? SB_LINEDOWN : SB_ENDSCROLL;
            break;
        case VK_RIGHT:
            code = v ? SB_ENDSCROLL : SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            break;
        }
        if (code != SB_ENDSCROLL) {
            const BarSite site = control_site(hwnd);
            send_scroll(site, code, 0);
            // The parent may have destroyed the control while handling the first message.
            if (IsWindow(hwnd)) {
                send_scroll(site, SB_ENDSCROLL, 0);
            }
        }
        return 0;
    }
    case WM_SETFOCUS:
        c.focused = true;
        return 0;
    case WM_KILLFOCUS:
        c.focused = false;
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Starts with the range 0..0 instead of ScrollState's default 0..100, so a new control has no
// thumb and greyed arrows until a range is set.
void create_scroll_bar(HWND, ControlData& c, const CREATESTRUCT&) {
    c.state = ScrollState{0, 0, 0, 0};
}

void paint_scroll_bar(HWND hwnd, HDC dc, const ControlData& c) {
    control_ctlcolor(hwnd, dc, CTLCOLOR_SCROLLBAR);
    RECT r;
    GetClientRect(hwnd, &r);
    paint_bar(hwnd, dc, geometry(r, control_vertical(hwnd), c.state), c.state, Part::None, nullptr);
}

constexpr ControlClass<ControlData> kScrollBar{.create = create_scroll_bar,
                                               .paint = paint_scroll_bar,
                                               .message = scrollbar_message,
                                               .class_name = "Scrollbar",
                                               .class_style = CS_DBLCLKS | CS_GLOBALCLASS};

// Null for anything but the three single bars. SB_BOTH is therefore refused by the position and
// range functions; EnableScrollBar splits it up itself.
ScrollState* any_state(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        ControlData* c = g_controls.get(hwnd);
        return c ? &c->state : nullptr;
    }
    if (bar != SB_HORZ && bar != SB_VERT) {
        return nullptr;
    }
    return window_state(hwnd, bar);
}

// InvalidateRect reaches only the client area, so a bar in the frame needs a frame redraw instead.
void redraw(HWND hwnd, int bar) {
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
    } else {
        redraw_window_bar(hwnd);
    }
}

} // namespace

void register_scrollbar_class() {
    register_control<g_controls, kScrollBar>();
}

} // namespace corvane::user

using namespace corvane::user;

// Returns the previous position, or 0 if there is no such bar. The new one is limited to the
// range: with 0..100, asking for 120 stores 100.
int WINAPI SetScrollPos(HWND hwnd, int fnBar, int nPos, BOOL fRepaint) {
    ScrollState* s = any_state(hwnd, fnBar);
    if (!s) {
        return 0;
    }
    const int old = s->pos;
    // The min and max put the bounds in order for std::clamp even when the range was set reversed.
    s->pos = std::clamp(nPos, std::min(s->min, s->max), std::max(s->min, s->max));
    if (fRepaint && s->pos != old) {
        redraw(hwnd, fnBar);
    }
    return old;
}

int WINAPI GetScrollPos(HWND hwnd, int fnBar) {
    const ScrollState* s = any_state(hwnd, fnBar);
    return s ? s->pos : 0;
}

void WINAPI SetScrollRange(HWND hwnd, int fnBar, int nMin, int nMax, BOOL fRedraw) {
    ScrollState* s = any_state(hwnd, fnBar);
    if (!s) {
        return;
    }
    s->min = nMin;
    s->max = nMax;
    // A position outside the new range moves to its nearest end: 80 becomes 50 when the range
    // shrinks to 0..50.
    s->pos = std::clamp(s->pos, std::min(nMin, nMax), std::max(nMin, nMax));
    // An empty range takes a window's bar away, as classic.
    if (fnBar != SB_CTL && nMin == nMax) {
        // Redraws the frame itself if the style changes, whatever fRedraw says.
        ShowScrollBar(hwnd, fnBar, FALSE);
        return;
    }
    if (fRedraw) {
        redraw(hwnd, fnBar);
    }
}

// Either pointer may be null. A bar that does not exist reports 0 for both ends.
void WINAPI GetScrollRange(HWND hwnd, int fnBar, int FAR* lpnMinPos, int FAR* lpnMaxPos) {
    const ScrollState* s = any_state(hwnd, fnBar);
    if (lpnMinPos) {
        *lpnMinPos = s ? s->min : 0;
    }
    if (lpnMaxPos) {
        *lpnMaxPos = s ? s->max : 0;
    }
}

void WINAPI ShowScrollBar(HWND hwnd, int fnBar, BOOL fShow) {
    if (!IsWindow(hwnd)) {
        return;
    }
    if (fnBar == SB_CTL) {
        ShowWindow(hwnd, fShow ? SW_SHOW : SW_HIDE);
        return;
    }
    DWORD bits = 0;
    if (fnBar == SB_HORZ || fnBar == SB_BOTH) {
        bits |= WS_HSCROLL;
    }
    if (fnBar == SB_VERT || fnBar == SB_BOTH) {
        bits |= WS_VSCROLL;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD want = fShow ? (style | bits) : (style & ~bits);
    // Does nothing when the bar is already as asked. Otherwise the style is set first, because the
    // frame redraw must see the new bits.
    if (want != style) {
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(want));
        redraw_window_bar(hwnd);
    }
}

BOOL WINAPI EnableScrollBar(HWND hwnd, int fnSBFlags, UINT fuArrowFlags) {
    bool changed = false;
    for (int bar : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH selects the two window bars but never the control.
        if (fnSBFlags != bar && !(fnSBFlags == SB_BOTH && bar != SB_CTL)) {
            continue;
        }
        if (ScrollState* s = any_state(hwnd, bar)) {
            // Returns true only if at least one bar's flags really changed; equal flags cause no
            // redraw.
            if (s->disabled != fuArrowFlags) {
                s->disabled = fuArrowFlags;
                changed = true;
                redraw(hwnd, bar);
            }
        }
    }
    return changed;
}
