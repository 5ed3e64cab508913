// Questions about the window tree: relatives, enumeration, coordinates and
// the window at a point.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/window_text.h"
#include "wnd.h"

using namespace corvane::user;

// ---------------------------------------------------------------------------
// 1. Tree queries and enumeration
// ---------------------------------------------------------------------------

HWND WINAPI GetWindow(HWND hwnd, UINT rel) {
    Window* w = window_from(hwnd);
    if (!w) {
        return HWND();
    }
    // The child and the owner are answered before the parent check, since neither needs a parent.
    if (rel == GW_CHILD) {
        return w->children.empty() ? HWND() : w->children.front()->handle;
    }
    if (rel == GW_OWNER) {
        return handle_of(w->owner);
    }
    // Without a parent there are no siblings to ask for, and the cases below would follow a null
    // pointer.
    if (!w->parent) {
        return HWND();
    }
    switch (rel) {
    case GW_HWNDFIRST:
        return w->parent->children.front()->handle;
    case GW_HWNDLAST:
        return w->parent->children.back()->handle;
    case GW_HWNDNEXT:
        return handle_of(w->next_sibling);
    case GW_HWNDPREV:
        return handle_of(w->prev_sibling);
    default:
        return HWND();
    }
}

HWND WINAPI GetNextWindow(HWND hwnd, UINT flag) {
    // The flag is not limited to next and previous: any GetWindow relation works.
    return GetWindow(hwnd, flag);
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    // A null handle means the desktop, so it yields the topmost top-level window.
    Window* w = window_or_desktop(hwnd);
    if (!w || w->children.empty()) {
        return HWND();
    }
    return w->children.front()->handle;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* w = window_from(hwnd);
    if (!w) {
        return HWND();
    }
    // WS_CHILD decides which link is answered. A top-level window's parent field holds the
    // desktop, so its owner is given instead, or null when it has none.
    if (w->style & WS_CHILD) {
        return handle_of(w->parent);
    }
    return handle_of(w->owner);
}

HWND WINAPI SetParent(HWND child, HWND new_parent) {
    auto& s = state();
    Window* w = window_from(child);
    Window* p = window_or_desktop(new_parent);
    // A window cannot go under itself or its own descendant, which would close the tree into a
    // loop; is_descendant counts the window itself.
    if (!w || !p || w == s.desktop || is_descendant(p, w)) {
        return HWND();
    }
    Window* old = w->parent;
    const bool visible = (w->style & WS_VISIBLE) != 0;
    // Hidden while still at its old place and shown again at the new one, so that both steps see a
    // consistent tree. SW_SHOWNA shows it without activating it.
    if (visible) {
        ShowWindow(child, SW_HIDE);
    }
    // Must come before the parent field changes, since the window is taken out of its present
    // parent's list.
    unlink(w);
    w->parent = p;
    if (p == s.desktop) {
        w->style &= ~WS_CHILD;
    } else {
        w->style |= WS_CHILD;
        // Only top-level windows have owners, so one that becomes a child gives its owner up.
        set_owner(w, nullptr);
    }
    // Placed at the top of its new siblings, though below the topmost windows unless it is one.
    link(w, nullptr, false);
    refresh_dc_clips();
    if (visible) {
        ShowWindow(child, SW_SHOWNA);
    }
    // The desktop is not reported as the old parent, so a former top-level window gets null, the
    // same answer as a refusal.
    return old == s.desktop ? HWND() : old->handle;
}

HWND WINAPI GetDesktopWindow() {
    return state().desktop->handle;
}

HWND WINAPI FindWindow(LPCSTR class_name, LPCSTR title) {
    // Walks the top-level windows from the topmost down and takes the first match. A null class or
    // title matches anything.
    for (Window* t : state().desktop->children) {
        if (class_name && !IS_INTRESOURCE(class_name) && !same_name(t->cls->name, class_name)) {
            continue;
        }
        if (class_name && IS_INTRESOURCE(class_name) &&
            t->cls->atom != static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(class_name))) {
            continue;
        }
        // Compares the stored text without regard to case; no WM_GETTEXT is sent.
        if (title && strcasecmp(t->text.c_str(), title) != 0) {
            continue;
        }
        return t->handle;
    }
    return HWND();
}

HWND WINAPI GetDlgItem(HWND dlg, int id) {
    Window* w = window_from(dlg);
    if (!w) {
        return HWND();
    }
    // Looks among direct children only, and the id is cut to 16 bits: 65537 finds the child with
    // id 1.
    return w->children.with_id(static_cast<WORD>(id));
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

HTASK WINAPI GetWindowTask(HWND hwnd) {
    // There is a single task, so a live window belongs to the current one.
    return window_from(hwnd) ? GetCurrentTask() : HTASK();
}

namespace {

// Lists each window before its own children, siblings topmost first: A with children A1 and A2,
// then B, gives A, A1, A2, B.
void collect_descendants(const Window* w, std::vector<HWND>& out) {
    for (const Window* c : w->children) {
        out.push_back(c->handle);
        collect_descendants(c, out);
    }
}

// Calls back for each window of a list made before the first call, skipping
// windows destroyed on the way.
BOOL enumerate(const std::vector<HWND>& list, WNDENUMPROC fn, LPARAM lParam) {
    if (!fn) {
        return FALSE;
    }
    for (HWND h : list) {
        // Each handle is checked just before its call, because an earlier callback may have
        // destroyed the window. A zero answer ends the walk and makes the result FALSE.
        if (window_from(h) && !fn(h, lParam)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BOOL WINAPI EnumWindows(WNDENUMPROC fn, LPARAM lParam) {
    std::vector<HWND> list;
    // Handles are gathered first, since callbacks may reorder or destroy the windows whose sibling
    // links this loop follows.
    for (Window* t : state().desktop->children) {
        list.push_back(t->handle);
    }
    return enumerate(list, fn, lParam);
}

BOOL WINAPI EnumTaskWindows(HTASK task, WNDENUMPROC fn, LPARAM lParam) {
    if (task != GetCurrentTask()) {
        return FALSE;
    }
    return EnumWindows(fn, lParam);
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM lParam) {
    Window* w = window_from(parent);
    if (!w) {
        return FALSE;
    }
    std::vector<HWND> list;
    collect_descendants(w, list);
    return enumerate(list, fn, lParam);
}

// ---------------------------------------------------------------------------
// 2. Coordinates and hit testing
// ---------------------------------------------------------------------------

void WINAPI GetWindowRect(HWND hwnd, RECT FAR* r) {
    Window* w = window_or_desktop(hwnd);
    if (!w || !r) {
        return;
    }
    *r = screen_rect(w);
}

void WINAPI GetClientRect(HWND hwnd, RECT FAR* r) {
    Window* w = window_or_desktop(hwnd);
    if (!w || !r) {
        return;
    }
    // The stored client rectangle is in the parent's coordinates, so only its size is used: (10,
    // 30, 210, 130) gives (0, 0, 200, 100).
    SetRect(r, 0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
}

void WINAPI ClientToScreen(HWND hwnd, POINT FAR* p) {
    Window* w = window_from(hwnd);
    if (!w || !p) {
        return;
    }
    const POINT o = client_origin(w);
    p->x += o.x;
    p->y += o.y;
}

void WINAPI ScreenToClient(HWND hwnd, POINT FAR* p) {
    Window* w = window_from(hwnd);
    if (!w || !p) {
        return;
    }
    const POINT o = client_origin(w);
    p->x -= o.x;
    p->y -= o.y;
}

void WINAPI MapWindowPoints(HWND from, HWND to, POINT FAR* pts, UINT count) {
    Window* a = window_or_desktop(from);
    Window* b = window_or_desktop(to);
    if (!a || !b || !pts) {
        return;
    }
    // Points go to the screen and back in one step. With origins (100, 50) and (30, 20), the point
    // (5, 5) becomes (75, 35).
    const POINT oa = client_origin(a);
    const POINT ob = client_origin(b);
    for (UINT i = 0; i < count; ++i) {
        pts[i].x += oa.x - ob.x;
        pts[i].y += oa.y - ob.y;
    }
}

namespace corvane::user {

namespace {

// The deepest window at the point among w's visible children (only those
// below `below`, when given); w itself when none of them holds the point.
Window* child_at(Window* w, POINT screen, bool skip_disabled, const Window* below = nullptr) {
    const ChildList& kids = w->children;
    Window* c = nullptr; // the topmost that holds the point
    for (Window* v : kids.visible()) {
        // The visible list has no order, so Z-order is compared for each candidate: one not
        // beneath `below`, or lying under the best found so far, cannot win and skips the
        // rectangle test.
        if ((below && !kids.above(below, v)) || (c && kids.above(c, v))) {
            continue;
        }
        const RECT r = screen_rect(v);
        if (PtInRect(&r, screen)) {
            c = v;
        }
    }
    if (!c) {
        return w;
    }
    // A disabled child gives way to its parent, not to a sibling beneath it. A disabled window
    // without WS_CHILD is still found.
    if (skip_disabled && (c->style & WS_DISABLED) && (c->style & WS_CHILD)) {
        return w;
    }
    const RECT cr = screen_client(c);
    // Only the client area leads on to the children; a point on the frame, or on a minimised
    // window, stops at c. `below` is not passed on, as it concerns only this level's siblings.
    if (PtInRect(&cr, screen) && !(c->style & WS_MINIMIZE)) {
        return child_at(c, screen, skip_disabled);
    }
    return c;
}

} // namespace

Window* window_at(POINT screen, bool skip_disabled) {
    Window* w = child_at(state().desktop, screen, skip_disabled);
    // Titles under icons belong to no child's rectangle, so they are tried only when the desktop
    // itself was hit; null when there is none either.
    return w == state().desktop ? icon_title_at(screen) : w;
}

Window* window_below_at(Window* w, POINT screen, bool skip_disabled) {
    // Starts from the parent, which is therefore the answer when no lower sibling holds the point.
    // The window must have a parent.
    return child_at(w->parent, screen, skip_disabled, w);
}

} // namespace corvane::user

HWND WINAPI WindowFromPoint(POINT pt) {
    Window* w = window_at(pt, true);
    return handle_of(w);
}

HWND WINAPI ChildWindowFromPoint(HWND parent, POINT pt) {
    Window* w = window_or_desktop(parent);
    if (!w) {
        return HWND();
    }
    // The point is in the parent's client coordinates, so the rectangle is moved to start at (0,
    // 0) before the test. A point outside gives null.
    RECT cr = w->client;
    OffsetRect(&cr, -cr.left, -cr.top);
    if (!PtInRect(&cr, pt)) {
        return HWND();
    }
    const POINT o = client_origin(w);
    const POINT screen{pt.x + o.x, pt.y + o.y};
    // Unlike child_at, this looks at direct children only and counts hidden and disabled ones; the
    // topmost that holds the point wins.
    for (Window* c : w->children) {
        const RECT r = screen_rect(c);
        if (PtInRect(&r, screen)) {
            return c->handle;
        }
    }
    return w->handle;
}
