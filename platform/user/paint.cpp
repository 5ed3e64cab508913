// The paint cycle: update regions, visible regions, the DCs USER hands out,
// WM_PAINT when the queue is idle, the desktop, scrolling and the caret.
//
// Sections:
//   1. Visible regions
//   2. Invalidation
//   3. Choosing the next window to paint
//   4. DCs
//   5. The classic entry points
//   6. The caret
#include <algorithm>

#include "corvane/gdi/surface.h"
#include "corvane/user/draw_scope.h"
#include "wnd.h"

namespace corvane::user {

using gdi::Region;

namespace {

// An empty or inverted rectangle becomes an empty region here, so callers can pass computed
// rectangles as they are: {10, 0, 5, 20} has right <= left and yields no pixels.
Region rect_region(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return {};
    }
    return Region(r);
}

// The client rectangle is kept in the parent's client coordinates; shifting it to a zero origin
// gives the window's own. A client of {10, 20, 110, 70} becomes {0, 0, 100, 50}.
RECT client_box(const Window* w) {
    return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
}

Region screen_region() {
    return Region(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

// Takes `area` (client coordinates; null: everything) out of the update region;
// an update region left empty has nothing left to erase either.
void validate_client(Window* w, const Region* area) {
    // Null and empty differ: a null pointer clears the whole update region, while a pointer to an
    // empty region subtracts nothing.
    if (area) {
        w->update.subtract(*area);
    } else {
        w->update.clear();
    }
    if (w->update.empty()) {
        w->erase_pending = false;
    }
}

// Moves the screen's pixels of `area` (screen coordinates, where they land)
// from dx, dy back.
void move_screen_pixels(const Region& area, int dx, int dy) {
    gdi::Surface& screen = gdi::screen();
    // Source and target usually overlap, so the reads need the pixels as they were before the
    // move. With dx = 1 in a single buffer, x = 5 would take pixel 4, then x = 6 would take the
    // new pixel 5, smearing pixel 4 along the row.
    const gdi::Surface before = screen;
    for (const RECT& r : area.rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                screen.row(y)[x] = before.pixel(x - dx, y - dy);
            }
        }
    }
}

// A region object made to hold `area`, through the classic calls.
void set_region(HRGN hrgn, const Region& area) {
    // Emptied first because the loop only adds: without this the caller's old contents would stay
    // in the result. An empty `area` leaves hrgn empty.
    SetRectRgn(hrgn, 0, 0, 0, 0);
    for (const RECT& r : area.rects()) {
        const HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(hrgn, hrgn, part, RGN_OR);
        DeleteObject(part);
    }
}

int region_type(const Region& area) {
    return area.empty() ? NULLREGION : area.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

// Reads and clears in one step, so each change to the screen is reported to one caller; a second
// call with no drawing in between returns false.
bool take_screen_dirty() {
    auto& s = state();
    const bool d = s.screen_dirty;
    s.screen_dirty = false;
    return d;
}

// ---------------------------------------------------------------------------
// 1. Visible regions
// ---------------------------------------------------------------------------

namespace {

// The visible part with the window's own clipping of its children and of the
// siblings above it as given (its ancestors' as their styles say).
Region visible_region_with(const Window* w, bool whole_window, bool clip_children,
                           bool clip_siblings) {
    if (!really_visible(w)) {
        return {};
    }
    auto& s = state();
    // Works in screen coordinates throughout. The starting box is the full screen for the desktop,
    // the rectangle with its frame for whole_window, and otherwise the client area.
    Region rgn = rect_region(
        w == s.desktop ? RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}
        : whole_window ? screen_rect(w)
                       : screen_client(w));
    // A child shows only inside the client area of each ancestor. The desktop is skipped, and the
    // walk stops early once nothing is left.
    for (const Window* p = w->parent; p && !rgn.empty(); p = p->parent) {
        if (p != s.desktop) {
            rgn.intersect(screen_client(p));
        }
    }
    // Siblings above, at every level where they clip.
    for (const Window* c = w; c->parent && !rgn.empty(); c = c->parent) {
        // Top-level windows are cut by the windows above them whatever their style says. For w
        // itself the caller's flag decides, and for its ancestors WS_CLIPSIBLINGS does. The loop
        // ends at the window without a parent.
        const bool clips = is_top_level(c) || (c == w ? clip_siblings : (c->style & WS_CLIPSIBLINGS));
        if (!clips) {
            continue;
        }
        c->parent->children.each_visible_above(
            c, [&](const Window* sib) { rgn.subtract(screen_rect(sib)); });
    }
    // The desktop leaves out its children regardless of the flag, so drawing on it does not run
    // over the windows standing on it.
    if (clip_children || w == s.desktop) {
        for (const Window* c : w->children.visible()) {
            rgn.subtract(screen_rect(c));
        }
    }
    return rgn;
}

} // namespace

Region visible_region(const Window* w, bool whole_window) {
    return visible_region_with(w, whole_window, (w->style & WS_CLIPCHILDREN) != 0,
                               (w->style & WS_CLIPSIBLINGS) != 0);
}

// ---------------------------------------------------------------------------
// 2. Invalidation
// ---------------------------------------------------------------------------

namespace {

// Calls visit(child, part of `a` in its client coordinates, whether `a` touches
// its frame) for each visible child of w that `a` (w's client coordinates) reaches.
template <class Visit> void each_child_in(Window* w, const Region& a, Visit visit) {
    for (Window* c : w->children.visible()) {
        // The part is cut to the child's whole rectangle, not to its client area, so it can hold
        // negative coordinates. With rect {10, 10, 60, 60}, client {12, 12, 58, 58} and `a` {0, 0,
        // 20, 20}, visit gets {-2, -2, 8, 8} and true for the frame. The receiver has to clip to
        // its own client box.
        Region in_child = a;
        in_child.intersect(rect_region(c->rect));
        if (in_child.empty()) {
            continue;
        }
        Region frame = in_child;
        frame.subtract(rect_region(c->client));
        in_child.offset(-c->client.left, -c->client.top);
        visit(c, in_child, !frame.empty());
    }
}

// Painting `a` (w's client coordinates) in a parent without WS_CLIPCHILDREN
// covers its children there: they repaint after it.
void invalidate_children(Window* w, const Region& a, bool erase) {
    if (w->style & WS_CLIPCHILDREN) {
        return;
    }
    each_child_in(w, a, [erase](Window* c, const Region& in_child, bool on_frame) {
        if (on_frame) {
            frame_needs_paint(c);
        }
        // Passing true for children makes this recurse through invalidate_client down the tree. It
        // stops at a window with WS_CLIPCHILDREN or where the area misses every visible child.
        invalidate_client(c, in_child, erase, true);
    });
}

} // namespace

void invalidate_client(Window* w, const Region& area, bool erase, bool children) {
    Region a = area;
    // Clipping comes first, so an area wholly outside the client box changes nothing: no listing
    // for paint and no pending erase.
    a.intersect(rect_region(client_box(w)));
    if (a.empty()) {
        return;
    }
    w->update.unite(a);
    list_for_paint(w);
    // The erase request is sticky: a later call with erase false leaves an earlier request
    // standing, and it then covers the whole united update region.
    if (erase) {
        w->erase_pending = true;
    }
    if (children) {
        invalidate_children(w, a, erase);
    }
}

void invalidate_window(Window* w, bool frame, bool erase) {
    if (frame && w != state().desktop) {
        frame_needs_paint(w);
    }
    // Children are left alone here; a caller that wants them repainted has to invalidate them
    // itself.
    invalidate_client(w, rect_region(client_box(w)), erase, false);
}

namespace {

void invalidate_below(Window* w, const Region& area, const Window* skip);

// What of `area` (screen pixels) falls on c: its frame to repaint, its client
// area invalidated with an erase, and the same for its children in turn.
void invalidate_on(Window* c, const Region& area, const Window* skip) {
    Region r = area;
    r.intersect(rect_region(screen_rect(c)));
    if (r.empty()) {
        return;
    }
    // Splits the hit part in two: what lies in the client area is invalidated, and anything left
    // over must be frame and marks the frame for repaint.
    Region client = r;
    client.intersect(rect_region(screen_client(c)));
    Region frame = r;
    frame.subtract(client);
    if (!frame.empty()) {
        frame_needs_paint(c);
    }
    if (!client.empty()) {
        const POINT o = client_origin(c);
        Region local = client;
        local.offset(-o.x, -o.y);
        // Children are not included in this call because invalidate_below walks them itself, in
        // screen coordinates and with `skip`. Unlike invalidate_children, that walk also enters
        // windows with WS_CLIPCHILDREN, since these screen pixels are lost whoever drew them.
        invalidate_client(c, local, true, false);
        invalidate_below(c, client, skip);
    }
}

void invalidate_below(Window* w, const Region& area, const Window* skip) {
    for (Window* c : w->children.visible()) {
        // The skipped window drops out together with everything inside it, because its children
        // are reached only through it.
        if (c != skip) {
            invalidate_on(c, area, skip);
        }
    }
}

} // namespace

void invalidate_screen(const Region& area, const Window* below_of) {
    auto& s = state();
    if (area.empty()) {
        return;
    }
    Region a = area;
    a.intersect(screen_region());
    const Window* top = below_of;
    // A child window as `below_of` stands for the top-level window that holds it, as the Z-order
    // walk below goes over the desktop's children. With null, every visible top-level window takes
    // part from the start.
    while (top && !is_top_level(top)) {
        top = top->parent;
    }
    // Top-level windows topmost first: each takes what of the area it shows
    // (only those below `below_of` take anything) and covers it for the
    // windows below; the desktop takes what is left.
    bool below = top == nullptr;
    for (Window* t : s.desktop->children) {
        if (a.empty()) {
            return;
        }
        if (t == top) {
            below = true;
            // A top-level `below_of` takes nothing and its rectangle is not subtracted either, so
            // the windows beneath it receive the area it covers. If `below_of` is a child, its
            // top-level window is invalidated as usual and the child is passed on as `skip`.
            if (t == below_of) {
                continue;
            }
        }
        if (!(t->style & WS_VISIBLE)) {
            continue;
        }
        if (below) {
            invalidate_on(t, a, below_of);
        }
        a.subtract(rect_region(screen_rect(t)));
    }
    if (a.empty()) {
        return;
    }
    // The desktop is not put on the paint list; next_paint_window looks at its update region
    // directly.
    s.desktop->update.unite(a);
    s.desktop->erase_pending = true;
}

// ---------------------------------------------------------------------------
// 3. Choosing the next window to paint
// ---------------------------------------------------------------------------

namespace {

void paint_desktop() {
    auto& s = state();
    Window* d = s.desktop;
    // The part of the update that no top-level window covers, looking only at
    // the windows that reach into it.
    Region r = d->update;
    r.intersect(screen_region());
    const RECT box = r.bounds();
    for (const Window* t : d->children.visible()) {
        if (r.empty()) {
            break;
        }
        RECT sr = screen_rect(t);
        RECT common;
        if (IntersectRect(&common, &sr, &box)) {
            r.subtract(rect_region(sr));
        }
    }
    // Cleared before the early return too: a desktop update wholly covered by windows would
    // otherwise stay non-empty, and next_paint_window would come back to it on each pass.
    d->update.clear();
    d->erase_pending = false;
    if (r.empty()) {
        return;
    }
    gdi::Surface& screen = gdi::screen();
    const std::uint32_t px = gdi::pixel_from_colorref(GetSysColor(COLOR_BACKGROUND));
    for (const RECT& rc : r.rects()) {
        // The region was cut to the system metrics; this cuts it to the surface's real size, since
        // the fill writes straight into its rows.
        const int l = std::max(rc.left, 0), t = std::max(rc.top, 0);
        const int rr = std::min(rc.right, screen.width()), b = std::min(rc.bottom, screen.height());
        for (int y = t; y < b; ++y) {
            std::fill(screen.row(y) + l, screen.row(y) + rr, px);
        }
    }
    // Has to follow the fill, which would paint over anything drawn there before.
    paint_icon_titles();
    state().screen_dirty = true;
}

// Each of the three is enough by itself. A pending erase does not count, because it belongs to an
// update region.
bool has_paint(const Window* w) {
    return w->nc_pending || w->internal_paint || !w->update.empty();
}

// Whether w and every window above it up to the desktop are WS_VISIBLE: the
// windows that painting reaches.
bool reached(const Window* w) {
    const Window* d = state().desktop;
    for (; w && w != d; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
    }
    // A window whose parent chain ends without meeting the desktop counts as not reached.
    return w == d;
}

// The desktop has depth 0 and a top-level window 1. The window must sit under the desktop, or the
// walk runs past the last parent; next_paint_window ensures this by testing reached() first.
int depth(const Window* w) {
    int n = 0;
    for (const Window* d = state().desktop; w != d; w = w->parent) {
        ++n;
    }
    return n;
}

// Whether a is painted before b: a parent before its children, siblings
// topmost first, top-level windows in their Z-order.
bool paints_before(const Window* a, const Window* b) {
    // The deeper window climbs until both stand at the same level. With a at depth 3 and b at
    // depth 1, x climbs two parents; if it meets b, then a lies inside b and 3 <= 1 is false, so b
    // paints first. Otherwise both climb to siblings under a common parent, and Z-order decides.
    const int da = depth(a), db = depth(b);
    const Window* x = a;
    const Window* y = b;
    for (int n = da; n > db; --n) {
        x = x->parent;
    }
    for (int n = db; n > da; --n) {
        y = y->parent;
    }
    if (x == y) {
        return da <= db; // a is b or holds it
    }
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return x->parent->children.above(x, y);
}

} // namespace

void list_for_paint(Window* w) {
    // The flag keeps a handle from entering the list twice. next_paint_window resets it when it
    // drops the window, so whoever sets a pending state must call this afterwards, or the window
    // will not be found for painting.
    if (w->paint_listed) {
        return;
    }
    w->paint_listed = true;
    state().paint_list.push_back(w->handle);
    state().queue_new |= QS_PAINT;
}

// Looks without changing anything: stale entries stay until next_paint_window removes them. A
// window under a hidden parent keeps its pending paint but does not count as due.
bool paint_due() {
    const auto& s = state();
    return std::any_of(s.paint_list.begin(), s.paint_list.end(), [&](HWND h) {
        const Window* w = window_from(h);
        return w && w != s.desktop && has_paint(w) && reached(w);
    });
}

void frame_needs_paint(Window* w) {
    w->nc_pending = true;
    list_for_paint(w);
    if (w->style & WS_MINIMIZE) {
        place_icon_title(w, true);
    }
}

Window* next_paint_window() {
    auto& s = state();
    for (;;) {
        // The desktop gets no message from this loop; its background is filled here before any
        // window is chosen.
        if (!s.desktop->update.empty()) {
            paint_desktop();
        }
        // The listed windows found clean (or gone) leave the list.
        Window* first = nullptr;
        std::size_t kept = 0;
        for (HWND h : s.paint_list) {
            Window* w = window_from(h);
            if (!w || w->handle != h) {
                continue;
            }
            if (w == s.desktop || !has_paint(w)) {
                w->paint_listed = false;
                continue;
            }
            // Compacts the list in place. `kept` never passes the position being read, so no
            // unread handle is overwritten. Windows with pending paint that are not reached stay
            // listed, ready for when they are shown.
            s.paint_list[kept++] = h;
            if (reached(w) && (!first || paints_before(w, first))) {
                first = w;
            }
        }
        s.paint_list.resize(kept);
        if (first && first->nc_pending) {
            // The flag goes down before the message, so a request made inside the handler is kept.
            // The search then starts over, because the handler may have destroyed, moved or
            // invalidated windows and `first` can no longer be relied on.
            first->nc_pending = false;
            send(first, WM_NCPAINT, 1, 0);
            continue;
        }
        return first;
    }
}

void repaint_screen() {
    invalidate_screen(screen_region(), nullptr);
    // The loop ends when no window has paint left, so handling WM_PAINT has to clear the update
    // region and internal_paint, as BeginPaint does; otherwise the same window is returned again.
    while (Window* w = next_paint_window()) {
        MSG m{};
        m.hwnd = w->handle;
        m.message = WM_PAINT;
        DispatchMessage(&m);
    }
}

// ---------------------------------------------------------------------------
// 4. DCs
// ---------------------------------------------------------------------------

namespace {

void caret_hide_internal();
void caret_show_internal();

POINT dc_origin(const OpenDc& d) {
    if (!d.window) {
        return POINT{0, 0};
    }
    if (d.whole_window) {
        const RECT r = screen_rect(d.window);
        return POINT{r.left, r.top};
    }
    return client_origin(d.window);
}

Region window_dc_clip(const OpenDc& d) {
    // A DC without a window covers the whole screen, including the pixels under windows.
    if (!d.window) {
        return screen_region();
    }
    const Window* w = d.window;
    // With own_clipping the DCX flags replace the window's styles. DCX_PARENTCLIP, like
    // CS_PARENTDC further down, gives a child the visible region of its parent, so it can draw
    // beyond its own edges; top-level windows are exempt from both.
    if (d.own_clipping) {
        if ((d.dcx & DCX_PARENTCLIP) && !is_top_level(w)) {
            return visible_region(w->parent, false);
        }
        return visible_region_with(w, d.whole_window, (d.dcx & DCX_CLIPCHILDREN) != 0,
                                   (d.dcx & DCX_CLIPSIBLINGS) != 0);
    }
    if (!d.whole_window && (w->cls->style & CS_PARENTDC) && !is_top_level(w)) {
        return visible_region(w->parent, false);
    }
    return visible_region(w, d.whole_window);
}

Region dc_clip(const OpenDc& d) {
    Region clip = window_dc_clip(d);
    // The region is combined as it stands with a clip in screen coordinates, so it is taken as
    // screen pixels. If both flags are set, exclusion wins.
    if (d.dcx & DCX_EXCLUDERGN) {
        clip.subtract(d.dcx_region);
    } else if (d.dcx & DCX_INTERSECTRGN) {
        clip.intersect(d.dcx_region);
    }
    if (d.paint) {
        clip.intersect(d.paint_clip);
    }
    const Window* locked = state().update_locked;
    // Under an update lock the clip becomes empty, so drawing through the DC leaves no pixels,
    // unless it was opened with DCX_LOCKWINDOWUPDATE. A DC without a window is tested as if it
    // belonged to the desktop.
    if (locked && !(d.dcx & DCX_LOCKWINDOWUPDATE) &&
        is_descendant(d.window ? d.window : state().desktop, locked)) {
        clip.clear();
    }
    return clip;
}

HDC open_dc(OpenDc d) {
    d.dc = gdi::create_surface_dc(gdi::screen(), dc_origin(d), dc_clip(d));
    if (!d.dc) {
        return HDC();
    }
    // The whole record is kept, not just the handle, because refresh_dc_clips works out origin and
    // clip from it again. A DC that could not be created leaves no record.
    state().dcs.push_back(d);
    return d.dc;
}

HDC open_dc(Window* w, bool whole, bool paint, const Region& paint_clip) {
    OpenDc d;
    d.window = w;
    d.whole_window = whole;
    d.paint = paint;
    d.paint_clip = paint_clip;
    return open_dc(std::move(d));
}

bool owns_dc(const Window* w) {
    return w && (w->cls->style & (CS_OWNDC | CS_CLASSDC));
}

} // namespace

// A DC's clip is a snapshot from when it was set. Code that moves windows or changes the update
// lock has to call this, or open DCs go on drawing at the old place; ScrollWindow and
// LockWindowUpdate do so.
void refresh_dc_clips() {
    for (const OpenDc& d : state().dcs) {
        gdi::set_surface_dc_clip(d.dc, dc_origin(d), dc_clip(d));
    }
}

void release_window_dcs(Window* w) {
    auto& dcs = state().dcs;
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->window == w) {
            gdi::delete_surface_dc(it->dc);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
    w->own_dc = HDC();
    // The lock is held as a plain pointer to the window, so it is dropped along with the DCs.
    if (state().update_locked == w) {
        state().update_locked = nullptr;
    }
}

void reset_paint() {
    auto& s = state();
    for (const OpenDc& d : s.dcs) {
        gdi::delete_surface_dc(d.dc);
    }
    s.dcs.clear();
}

// ---------------------------------------------------------------------------
// 6. The caret (internal part)
// ---------------------------------------------------------------------------

namespace {

// Draws and erases with the same operation: inverting the same pixels twice restores them. For
// that, owner, position, size and shape must be unchanged between the two calls, so code that
// alters them erases first.
void caret_xor() {
    auto& s = state();
    Caret& c = s.caret;
    if (!c.owner) {
        return;
    }
    Region area = visible_region(c.owner, false);
    const POINT o = client_origin(c.owner);
    area.intersect(rect_region(
        RECT{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.width, o.y + c.pos.y + c.height}));
    gdi::Surface& screen = gdi::screen();
    for (const RECT& r : area.rects()) {
        const int l = std::max(r.left, 0), t = std::max(r.top, 0);
        const int rr = std::min(r.right, screen.width()), b = std::min(r.bottom, screen.height());
        for (int y = t; y < b; ++y) {
            std::uint32_t* row = screen.row(y);
            for (int x = l; x < rr; ++x) {
                // A grey caret inverts every other pixel in a checkerboard: (4, 4) has an even sum
                // and flips, (5, 4) has an odd sum and stays. The mask leaves the top eight bits
                // of the pixel alone.
                if (!c.grey || ((x + y) & 1) == 0) {
                    row[x] ^= 0x00FFFFFF;
                }
            }
        }
    }
    // The state flips even when the visible area was empty, so calls keep alternating between
    // drawn and erased.
    c.drawn = !c.drawn;
    state().screen_dirty = true;
}

void caret_hide_internal() {
    Caret& c = state().caret;
    if (c.drawn) {
        caret_xor();
    }
    // Hides nest. After two hides the count is 2; the first show brings it to 1 and draws nothing,
    // the second to 0 and draws. Painting and scrolling use the same count as HideCaret, so each
    // hide needs its matching show.
    ++c.hide_count;
}

void caret_show_internal() {
    Caret& c = state().caret;
    if (c.hide_count > 0) {
        --c.hide_count;
    }
    if (c.hide_count == 0 && c.owner && !c.drawn) {
        caret_xor();
    }
}

void remove_blink_timer() {
    auto& t = state().timers;
    // The blink timer is known by being a system timer without a window; CreateCaret sets it up
    // that way, and SetCaretBlinkTime finds it by the same test.
    t.erase(std::remove_if(t.begin(), t.end(), [](const Timer& x) { return x.system && !x.hwnd; }),
            t.end());
}

} // namespace

void caret_blink() {
    Caret& c = state().caret;
    if (c.owner && c.hide_count == 0) {
        caret_xor();
    }
}

void caret_window_gone(Window* w) {
    Caret& c = state().caret;
    if (c.owner != w) {
        return;
    }
    // Erasing must come before the reset, since caret_xor needs the owner, position and size. The
    // blink time is carried over because it is a setting that outlives a single caret.
    if (c.drawn) {
        caret_xor();
    }
    remove_blink_timer();
    const UINT blink = c.blink;
    c = Caret{};
    c.blink = blink;
}

} // namespace corvane::user

using namespace corvane::user;
using corvane::gdi::Region;

// ---------------------------------------------------------------------------
// 5. The classic entry points
// ---------------------------------------------------------------------------

void WINAPI InvalidateRect(HWND hwnd, const RECT FAR* rc, BOOL erase) {
    // A null window means the whole screen with all its windows; `rc` and `erase` are not looked
    // at in this case.
    if (!hwnd) {
        invalidate_screen(screen_region(), nullptr);
        return;
    }
    Window* w = window_from(hwnd);
    if (!w) {
        return;
    }
    invalidate_client(w, rect_region(rc ? *rc : client_box(w)), erase != 0, true);
}

void WINAPI InvalidateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
    const Region* area = hrgn ? corvane::gdi::region_of(hrgn) : nullptr;
    // A null region stands for everything, but a handle that names no region must not be mistaken
    // for it, so the call does nothing. With a null window the region is read as screen
    // coordinates.
    if (hrgn && !area) {
        return;
    }
    if (!hwnd) {
        invalidate_screen(area ? *area : screen_region(), nullptr);
        return;
    }
    Window* w = window_from(hwnd);
    if (!w) {
        return;
    }
    invalidate_client(w, area ? *area : rect_region(client_box(w)), erase != 0, true);
}

void WINAPI ValidateRect(HWND hwnd, const RECT FAR* rc) {
    const Region area = rc ? rect_region(*rc) : Region{};
    if (Window* w = window_from(hwnd)) {
        // An empty rectangle still passes a region and so validates nothing; just a null `rc`
        // validates everything. Children and the pending frame paint are untouched.
        validate_client(w, rc ? &area : nullptr);
    }
}

void WINAPI ValidateRgn(HWND hwnd, HRGN hrgn) {
    const Region* area = hrgn ? corvane::gdi::region_of(hrgn) : nullptr;
    if (hrgn && !area) {
        return;
    }
    if (Window* w = window_from(hwnd)) {
        validate_client(w, area);
    }
}

void WINAPI UpdateWindow(HWND hwnd) {
    Window* w = window_from(hwnd);
    if (!w || !really_visible(w)) {
        return;
    }
    if (w->nc_pending) {
        w->nc_pending = false;
        send(w, WM_NCPAINT, 1, 0);
        // The frame handler may destroy the window, so the handle is looked up again. The update
        // region is tested after this because the handler may have changed it. internal_paint
        // alone sends nothing here, unlike in redraw_now.
        if (!(w = window_from(hwnd))) {
            return;
        }
    }
    if (!w->update.empty()) {
        send(w, WM_PAINT, 0, 0);
    }
}

namespace {

// A pending erase of the update region happens now, into a DC clipped to it.
void erase_update_now(HWND hwnd) {
    Window* w = window_from(hwnd);
    if (!w || w->update.empty() || !w->erase_pending) {
        return;
    }
    const WindowDC window_dc(hwnd);
    const HDC dc = window_dc.dc();
    Window* again = window_from(hwnd);
    if (dc && again) {
        // The update region is in client coordinates and the DC's clip in screen coordinates, so
        // it is shifted by the client origin and then cut to what is visible.
        Region clip = again->update;
        const POINT o = client_origin(again);
        clip.offset(o.x, o.y);
        clip.intersect(visible_region(again, false));
        corvane::gdi::set_surface_dc_clip(dc, o, clip);
        // Lowered before the message so that BeginPaint does not erase a second time. The update
        // region itself stays, so WM_PAINT is still due.
        again->erase_pending = false;
        send(again, WM_ERASEBKGND, dc.value(), 0);
    }
}

} // namespace

BOOL WINAPI GetUpdateRect(HWND hwnd, RECT FAR* rc, BOOL erase) {
    Window* w = window_from(hwnd);
    if (!w) {
        return FALSE;
    }
    // Taken before any erase, whose handler could change the region. The caller's rectangle is
    // written even when there is nothing to update.
    const RECT b = w->update.bounds();
    if (rc) {
        *rc = b;
    }
    if (w->update.empty()) {
        return FALSE;
    }
    if (erase) {
        erase_update_now(hwnd);
    }
    return TRUE;
}

int WINAPI GetUpdateRgn(HWND hwnd, HRGN hrgn, BOOL erase) {
    Window* w = window_from(hwnd);
    if (!w || !corvane::gdi::region_of(hrgn)) {
        return ERROR;
    }
    // A copy, because the erase sends a message that may change the region or destroy the window;
    // hrgn and the returned type then describe the same state.
    const Region update = w->update;
    set_region(hrgn, update);
    if (erase) {
        erase_update_now(hwnd);
    }
    return region_type(update);
}

namespace {

bool redraw_reaches_children(const Window* w, UINT flags) {
    // RDW_NOCHILDREN wins if both child flags are given. With neither, WS_CLIPCHILDREN decides, as
    // for ordinary invalidation.
    if (flags & RDW_NOCHILDREN) {
        return false;
    }
    return (flags & RDW_ALLCHILDREN) || !(w->style & WS_CLIPCHILDREN);
}

// RedrawWindow's changes to w's client area and the children it reaches (and
// to their frames where the area touches them); `area` is in w's client
// coordinates.
void redraw_tree(Window* w, const Region& area, UINT flags) {
    Region a = area;
    a.intersect(rect_region(client_box(w)));
    // Of opposing flags the first tested wins: RDW_INVALIDATE over RDW_VALIDATE, and
    // RDW_INTERNALPAINT over RDW_NOINTERNALPAINT.
    if (flags & RDW_INVALIDATE) {
        if (!a.empty()) {
            w->update.unite(a);
            list_for_paint(w);
            if (flags & RDW_ERASE) {
                w->erase_pending = true;
            }
        }
    } else if (flags & RDW_VALIDATE) {
        validate_client(w, &a);
        if (flags & RDW_NOERASE) {
            w->erase_pending = false;
        }
        if (flags & RDW_NOFRAME) {
            w->nc_pending = false;
        }
    }
    if (flags & RDW_INTERNALPAINT) {
        w->internal_paint = true;
        list_for_paint(w);
    } else if (flags & RDW_NOINTERNALPAINT) {
        w->internal_paint = false;
    }
    if (!redraw_reaches_children(w, flags)) {
        return;
    }
    each_child_in(w, area, [flags](Window* c, const Region& in_child, bool on_frame) {
        redraw_tree(c, in_child, flags);
        // Handles the frames of children; the frame of the window at the top of the call is marked
        // by RedrawWindow.
        if ((flags & RDW_INVALIDATE) && (flags & RDW_FRAME) && on_frame) {
            frame_needs_paint(c);
        }
    });
}

// RDW_UPDATENOW and RDW_ERASENOW: what is due is sent now, parents first.
void redraw_now(HWND hwnd, UINT flags) {
    Window* w = window_from(hwnd);
    if (!w || !really_visible(w)) {
        return;
    }
    if (w == state().desktop) {
        if (!w->update.empty()) {
            paint_desktop();
        }
    } else {
        if (w->nc_pending) {
            w->nc_pending = false;
            send(w, WM_NCPAINT, 1, 0);
        }
        // RDW_UPDATENOW takes precedence and sends no separate erase, because BeginPaint performs
        // a pending one. RDW_ERASENOW alone erases and leaves the update region for a later
        // WM_PAINT.
        if (flags & RDW_UPDATENOW) {
            if ((w = window_from(hwnd)) && (w->internal_paint || !w->update.empty())) {
                send(w, WM_PAINT, 0, 0);
            }
        } else {
            erase_update_now(hwnd);
        }
    }
    if (!(w = window_from(hwnd)) || !redraw_reaches_children(w, flags)) {
        return;
    }
    // Handles are collected first because painting one child can destroy or reorder the others;
    // each recursive call looks its handle up again.
    std::vector<HWND> children;
    for (const Window* c : w->children.visible_in_order()) {
        children.push_back(c->handle);
    }
    for (HWND c : children) {
        redraw_now(c, flags);
    }
}

} // namespace

BOOL WINAPI RedrawWindow(HWND hwnd, const RECT FAR* rc, HRGN hrgn, UINT flags) {
    Window* w = window_or_desktop(hwnd);
    const Region* region = hrgn ? corvane::gdi::region_of(hrgn) : nullptr;
    if (!w || (hrgn && !region)) {
        return FALSE;
    }
    // A region takes precedence over the rectangle, and with neither the whole client area is
    // meant. Immediate painting comes last, once the whole tree has been marked.
    const Region area = region ? *region : rect_region(rc ? *rc : client_box(w));
    redraw_tree(w, area, flags);
    if ((flags & RDW_INVALIDATE) && (flags & RDW_FRAME) && w != state().desktop) {
        frame_needs_paint(w);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        redraw_now(w->handle, flags);
    }
    return TRUE;
}

int WINAPI ExcludeUpdateRgn(HDC hdc, HWND hwnd) {
    Window* w = window_from(hwnd);
    RECT box;
    // This type is the result when the update region is empty and the loop does not run.
    int type = GetClipBox(hdc, &box);
    if (!w || type == ERROR) {
        return ERROR;
    }
    for (const RECT& r : w->update.rects()) {
        type = ExcludeClipRect(hdc, r.left, r.top, r.right, r.bottom);
    }
    return type;
}

HDC WINAPI BeginPaint(HWND hwnd, PAINTSTRUCT FAR* ps) {
    auto& s = state();
    Window* w = window_from(hwnd);
    if (!w || !ps) {
        return HDC();
    }
    *ps = PAINTSTRUCT{};
    // The caret stays hidden for the whole paint and EndPaint shows it again. The early return
    // below has to undo the hide itself, as it hands out no DC to end.
    caret_hide_internal();
    if (w->nc_pending) {
        w->nc_pending = false;
        send(w, WM_NCPAINT, 1, 0);
        if (!(w = window_from(hwnd))) {
            caret_show_internal();
            return HDC();
        }
    }
    Region update = w->update;
    const RECT box = client_box(w);
    update.intersect(Region(box.right > 0 && box.bottom > 0 ? box : RECT{0, 0, 0, 0}));
    const bool erase = w->erase_pending;
    // The pending state is cleared before the caller draws, so an invalidation made during
    // painting starts a new update instead of being lost. `erase` was saved above for the same
    // reason.
    w->update.clear();
    w->erase_pending = false;
    w->internal_paint = false;
    // Children that painted themselves before this paint get painted over.
    invalidate_children(w, update, true);
    Region clip = update;
    const POINT o = client_origin(w);
    clip.offset(o.x, o.y);
    HDC dc;
    if (w->cls->style & (CS_OWNDC | CS_CLASSDC)) {
        dc = GetDC(hwnd);
        Region vis = visible_region(w, false);
        vis.intersect(clip);
        // An own DC is kept open, so its record is marked as painting with this clip;
        // refresh_dc_clips then keeps to the update region if it runs before EndPaint. The clip is
        // also set directly below, since GetDC returns an existing DC without recalculating it.
        for (OpenDc& d : s.dcs) {
            if (d.dc == dc) {
                d.paint = true;
                d.paint_clip = clip;
            }
        }
        corvane::gdi::set_surface_dc_clip(dc, o, vis);
    } else {
        dc = open_dc(w, false, true, clip);
    }
    ps->hdc = dc;
    ps->rcPaint = update.bounds();
    ps->fErase = TRUE;
    // fErase ends up TRUE only if an erase was due and the handler returned 0, which leaves the
    // erasing to the caller. The rest of the structure is filled in before the message goes out.
    if (erase && dc) {
        const LRESULT erased = send(w, WM_ERASEBKGND, dc.value(), 0);
        ps->fErase = erased ? FALSE : TRUE;
    } else {
        ps->fErase = FALSE;
    }
    return dc;
}

void WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT FAR* ps) {
    auto& s = state();
    if (!ps) {
        return;
    }
    Window* w = window_from(hwnd);
    // An own DC survives the paint: its record drops the update clip and the refresh gives it back
    // the full visible region. Other paint DCs are deleted, and the test for `paint` keeps a
    // handle from GetDC from being closed this way.
    if (w && (w->cls->style & (CS_OWNDC | CS_CLASSDC)) && ps->hdc == w->own_dc) {
        for (OpenDc& d : s.dcs) {
            if (d.dc == ps->hdc) {
                d.paint = false;
            }
        }
        refresh_dc_clips();
    } else {
        for (auto it = s.dcs.begin(); it != s.dcs.end(); ++it) {
            if (it->dc == ps->hdc && it->paint) {
                corvane::gdi::delete_surface_dc(it->dc);
                s.dcs.erase(it);
                break;
            }
        }
    }
    // Runs even if the window or its DC is gone, to balance the hide in BeginPaint.
    caret_show_internal();
}

HDC WINAPI GetDC(HWND hwnd) {
    Window* w = hwnd ? window_from(hwnd) : nullptr;
    if (hwnd && !w) {
        return HDC();
    }
    if (owns_dc(w)) {
        // Windows with an own DC get it on first use, and later calls return the same handle.
        // GetWindowDC does not share it and opens a new DC each time.
        if (!w->own_dc) {
            w->own_dc = open_dc(w, false, false, {});
        }
        return w->own_dc;
    }
    return open_dc(w, false, false, {});
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    Window* w = hwnd ? window_from(hwnd) : nullptr;
    if (hwnd && !w) {
        return HDC();
    }
    return open_dc(w, true, false, {});
}

HDC WINAPI GetDCEx(HWND hwnd, HRGN hrgn, DWORD flags) {
    Window* w = hwnd ? window_from(hwnd) : nullptr;
    const Region* region = hrgn ? corvane::gdi::region_of(hrgn) : nullptr;
    if ((hwnd && !w) || (hrgn && !region)) {
        return HDC();
    }
    // When the own DC is returned, the region and the remaining flags have no effect.
    if (owns_dc(w) && !(flags & (DCX_CACHE | DCX_WINDOW))) {
        return GetDC(hwnd);
    }
    OpenDc d;
    d.window = w;
    d.whole_window = (flags & DCX_WINDOW) != 0;
    d.own_clipping = !(flags & DCX_USESTYLE);
    d.dcx = flags;
    if (!region) {
        // Without a region these flags would act on an empty one, and DCX_INTERSECTRGN would then
        // clip everything away.
        d.dcx &= ~(DCX_EXCLUDERGN | DCX_INTERSECTRGN);
    } else {
        d.dcx_region = *region;
    }
    return open_dc(std::move(d));
}

BOOL WINAPI LockWindowUpdate(HWND hwnd) {
    auto& s = state();
    if (!hwnd) {
        Window* was = s.update_locked;
        s.update_locked = nullptr;
        // The clips are restored before the redraw, as DCs that stay open would otherwise still be
        // clipped to nothing. The redraw covers frames and all children because drawing under the
        // lock was discarded.
        refresh_dc_clips();
        if (was) {
            RedrawWindow(was == s.desktop ? HWND() : was->handle, nullptr, HRGN(),
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        return TRUE;
    }
    Window* w = window_from(hwnd);
    // One window at a time can hold the lock: locking the same window again succeeds, another one
    // is refused.
    if (!w || (s.update_locked && s.update_locked != w)) {
        return FALSE;
    }
    s.update_locked = w;
    refresh_dc_clips();
    return TRUE;
}

int WINAPI ReleaseDC(HWND, HDC dc) {
    auto& s = state();
    for (auto it = s.dcs.begin(); it != s.dcs.end(); ++it) {
        if (it->dc != dc) {
            continue;
        }
        if (it->window && it->window->own_dc == dc) {
            return 1; // a window's own DC stays with it
        }
        corvane::gdi::delete_surface_dc(it->dc);
        s.dcs.erase(it);
        return 1;
    }
    return 0;
}

void WINAPI ScrollWindow(HWND hwnd, int dx, int dy, const RECT FAR* scroll, const RECT FAR* clip) {
    Window* w = window_from(hwnd);
    if (!w || (!dx && !dy)) {
        return;
    }
    const RECT box = client_box(w);
    RECT sr = scroll ? *scroll : box;
    RECT cr = clip ? *clip : box;
    IntersectRect(&sr, &sr, &box);
    IntersectRect(&cr, &cr, &box);
    const POINT o = client_origin(w);
    // The caret must be off the screen before pixels move, or its inverted pixels would be copied
    // along.
    caret_hide_internal();
    Region area = visible_region(w, false);
    Region target = Region(sr);
    target.intersect(Region(cr));
    target.offset(o.x, o.y);
    area.intersect(target);
    // Pixels that can move: visible before and after the move.
    Region moved = area;
    // Example along x with the client origin at 0: an area of 0..100 and dx = -10 shift to
    // -10..90, cut to 0..90. Those pixels are read from 10..100, and the strip 90..100 is left as
    // exposed.
    moved.offset(dx, dy);
    moved.intersect(area);
    move_screen_pixels(moved, dx, dy);
    Region exposed = area;
    exposed.subtract(moved);
    exposed.offset(-o.x, -o.y);
    // What was waiting to be painted moves with the pixels.
    if (!w->update.empty()) {
        // Only the part inside the scroll rectangle moves, and what leaves it is dropped. With a
        // rectangle of 0..100 and dx = -10, a pending 5..20 becomes -5..10 and is cut to 0..10.
        Region inside = w->update;
        inside.intersect(Region(sr));
        w->update.subtract(Region(sr));
        inside.offset(dx, dy);
        inside.intersect(Region(sr));
        w->update.unite(inside);
        list_for_paint(w);
    }
    // Children move just when no scroll rectangle is given, hidden ones included. Their open DCs
    // then need new origins and clips.
    if (!scroll) {
        for (Window* c : w->children) {
            OffsetRect(&c->rect, dx, dy);
            OffsetRect(&c->client, dx, dy);
        }
        refresh_dc_clips();
    }
    // Comes after the children have moved, so that the exposed strip is passed on to those lying
    // there now.
    invalidate_client(w, exposed, true, true);
    caret_show_internal();
}

BOOL WINAPI ScrollDC(HDC hdc, int dx, int dy, const RECT FAR* lprcScroll,
                     const RECT FAR* lprcClip, HRGN hrgnUpdate, RECT FAR* lprcUpdate) {
    const auto& dcs = state().dcs;
    // Only DCs handed out by this file's list are accepted; any other handle returns FALSE.
    const auto d = std::find_if(dcs.begin(), dcs.end(), [&](const OpenDc& o) { return o.dc == hdc; });
    if (d == dcs.end() || (hrgnUpdate && !corvane::gdi::region_of(hrgnUpdate))) {
        return FALSE;
    }
    // Everything in screen pixels: the logical rectangles through the DC's
    // mapping, then its origin on the screen.
    POINT logical_zero{0, 0};
    // The device position of logical (0, 0) holds the DC's shift. With a DC origin of (100, 50)
    // and a shift of (5, 5), the offset is (105, 55), and {0, 0, 10, 10} becomes {105, 55, 115,
    // 65}.
    LPtoDP(hdc, &logical_zero, 1);
    const POINT o = dc_origin(*d);
    const int ox = o.x + logical_zero.x, oy = o.y + logical_zero.y;
    const auto on_screen = [&](const RECT& r) {
        RECT out = r;
        OffsetRect(&out, ox, oy);
        return rect_region(out);
    };
    const Region valid = dc_clip(*d);
    Region scroll = lprcScroll ? on_screen(*lprcScroll) : rect_region(valid.bounds());
    Region clip = valid;
    if (lprcClip) {
        clip.intersect(on_screen(*lprcClip));
    }
    // Pixels go from what of the scrolled area is on the screen to where the
    // clip lets them land; what of the area nothing landed on is uncovered.
    Region moved = scroll;
    moved.intersect(valid);
    moved.offset(dx, dy);
    moved.intersect(clip);
    caret_hide_internal();
    move_screen_pixels(moved, dx, dy);
    caret_show_internal();
    // This also catches places whose source was hidden. With a scroll area of 0..100, a valid clip
    // of 0..60 and dx = -10, pixels land on 0..50, so 50..60 is uncovered. The area is reported to
    // the caller, not invalidated.
    Region uncovered = scroll;
    uncovered.intersect(clip);
    uncovered.subtract(moved);
    uncovered.offset(-ox, -oy);
    if (hrgnUpdate) {
        set_region(hrgnUpdate, uncovered);
    }
    if (lprcUpdate) {
        *lprcUpdate = uncovered.bounds();
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// 6. The caret
// ---------------------------------------------------------------------------

void WINAPI CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    auto& s = state();
    Window* w = window_from(hwnd);
    if (!w) {
        return;
    }
    // There is one caret for the whole state, so the previous one is erased and its timer removed
    // before the fields are overwritten.
    DestroyCaret();
    Caret& c = s.caret;
    c.owner = w;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.grey = bitmap.value() == 1;
    // A new caret starts hidden once, so nothing is drawn until the first ShowCaret brings the
    // count to 0.
    c.hide_count = 1;
    c.drawn = false;
    c.pos = POINT{0, 0};
    Timer t;
    t.system = true;
    t.interval = c.blink;
    t.due = now() + c.blink;
    s.timers.push_back(t);
}

void WINAPI DestroyCaret() {
    Caret& c = state().caret;
    if (!c.owner) {
        return;
    }
    if (c.drawn) {
        caret_xor();
    }
    remove_blink_timer();
    const UINT blink = c.blink;
    c = Caret{};
    c.blink = blink;
}

void WINAPI HideCaret(HWND hwnd) {
    Caret& c = state().caret;
    if (!c.owner || (hwnd && c.owner->handle != hwnd)) {
        return;
    }
    caret_hide_internal();
}

void WINAPI ShowCaret(HWND hwnd) {
    Caret& c = state().caret;
    // A null window stands for whichever window owns the caret. Showing a caret that is not hidden
    // is ignored, so extra calls cannot drive the count below 0.
    if (!c.owner || (hwnd && c.owner->handle != hwnd) || c.hide_count == 0) {
        return;
    }
    caret_show_internal();
}

void WINAPI SetCaretPos(int x, int y) {
    Caret& c = state().caret;
    if (!c.owner) {
        return;
    }
    // The old image has to be erased while c.pos still holds its place; inverting after the change
    // would leave it on the screen. The hide count is not involved.
    const bool drawn = c.drawn;
    if (drawn) {
        caret_xor();
    }
    c.pos = POINT{x, y};
    if (drawn) {
        caret_xor();
    }
}

void WINAPI GetCaretPos(POINT FAR* p) {
    if (p) {
        *p = state().caret.pos;
    }
}

void WINAPI SetCaretBlinkTime(UINT ms) {
    auto& s = state();
    // Zero is raised to 1, so the timer's interval is never 0. A running blink timer takes the new
    // interval, but its next due time stays as already set.
    s.caret.blink = std::max<UINT>(ms, 1);
    for (Timer& t : s.timers) {
        if (t.system && !t.hwnd) {
            t.interval = s.caret.blink;
        }
    }
}

UINT WINAPI GetCaretBlinkTime() {
    return state().caret.blink;
}
