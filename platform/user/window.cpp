// Window classes and windows: creation and destruction, the window tree and
// Z-order, positions and visibility.
//
// Sections:
//   1. Lookup and tree helpers
//   2. Classes
//   3. Creation
//   4. Destruction
//   5. Position, Z-order and visibility (SetWindowPos, ShowWindow)
// Tree queries, enumeration, coordinates and hit testing are in
// window_query.cpp; texts, words, longs and properties in window_data.cpp.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/window_text.h"
#include "wnd.h"

namespace corvane::user {

using corvane::kernel::HandleKind;

// ---------------------------------------------------------------------------
// 1. Lookup and tree helpers
// ---------------------------------------------------------------------------

void ChildList::insert_before(Window* w, Window* pos) {
    // Puts w right above pos, or at the bottom when pos is null. w must not be in a list at this
    // point, since its old links are overwritten.
    w->next_sibling = pos;
    w->prev_sibling = pos ? pos->prev_sibling : last_;
    if (w->prev_sibling) {
        w->prev_sibling->next_sibling = w;
    } else {
        first_ = w;
    }
    if (pos) {
        pos->prev_sibling = w;
    } else {
        last_ = w;
    }
    // These steps read the new links: the key is worked out from the neighbours, and
    // visibility_changed uses the links to tell whether w is a member.
    ++size_;
    place_key(w);
    add_id(w);
    visibility_changed(w);
}

void ChildList::remove(Window* w) {
    // A window with no previous sibling that is not the first either is not in this list, and then
    // nothing is touched.
    if (w->prev_sibling) {
        w->prev_sibling->next_sibling = w->next_sibling;
    } else if (first_ == w) {
        first_ = w->next_sibling;
    } else {
        return; // not a member
    }
    if (w->next_sibling) {
        w->next_sibling->prev_sibling = w->prev_sibling;
    } else {
        last_ = w->prev_sibling;
    }
    // Cleared links are what later membership tests go by.
    w->next_sibling = w->prev_sibling = nullptr;
    --size_;
    // Comes after the unlinking, so a search for another child with the same id no longer meets w.
    drop_id(w, w->id);
    unlist_visible(w);
}

// Brings visible_ in line with WS_VISIBLE. Calling it again without a change does nothing, as
// visible_slot tells whether w is listed.
void ChildList::visibility_changed(Window* w) {
    if (!w->prev_sibling && first_ != w) {
        return; // not a member
    }
    if (!(w->style & WS_VISIBLE)) {
        unlist_visible(w);
    } else if (w->visible_slot == Window::kNotVisible) {
        w->visible_slot = static_cast<std::uint32_t>(visible_.size());
        visible_.push_back(w);
    }
}

void ChildList::unlist_visible(Window* w) {
    if (w->visible_slot == Window::kNotVisible) {
        return;
    }
    // The last entry fills the hole, so removal takes constant time but loses the order;
    // visible_in_order sorts for that reason. w's own slot is reset last, which also covers w
    // being the last entry.
    Window* last = visible_.back();
    visible_[w->visible_slot] = last;
    last->visible_slot = w->visible_slot;
    visible_.pop_back();
    w->visible_slot = Window::kNotVisible;
}

namespace {

// Keys start in the middle of their range, a wide gap apart, so that there
// is room above the topmost child, below the bottom one and between two.
constexpr std::uint64_t kFirstKey = std::uint64_t{1} << 62;
// Between two neighbours this far apart, 32 windows can be inserted one after another at the same
// spot, halving the gap each time, before the keys run out and renumber() is needed.
constexpr std::uint64_t kKeyGap = std::uint64_t{1} << 32;

} // namespace

// Keys grow from the topmost child to the bottom one. A window between keys 100 and 200 gets 150,
// so a restack normally changes one key and leaves the siblings alone.
void ChildList::place_key(Window* w) {
    const Window* above = w->prev_sibling;
    const Window* below = w->next_sibling;
    if (!above && !below) {
        w->z_position = kFirstKey;
    } else if (!above) {
        // Subtracting the gap would wrap below zero and put w at the bottom by key. w is already
        // linked, so renumber() gives it a key along with the rest.
        if (below->z_position < kKeyGap) {
            return renumber();
        }
        w->z_position = below->z_position - kKeyGap;
    } else if (!below) {
        if (above->z_position > ~std::uint64_t{0} - kKeyGap) {
            return renumber();
        }
        w->z_position = above->z_position + kKeyGap;
    } else {
        // With a difference under 2 there is no whole number strictly between the neighbours.
        if (below->z_position - above->z_position < 2) {
            return renumber();
        }
        w->z_position = above->z_position + (below->z_position - above->z_position) / 2;
    }
}

// Follows the links, which are the true order; the keys are derived from them. Takes time in
// proportion to the number of children.
void ChildList::renumber() {
    std::uint64_t key = kFirstKey;
    for (Window* c = first_; c; c = c->next_sibling, key += kKeyGap) {
        c->z_position = key;
    }
}

// Compares keys instead of walking the links, so both windows must be in this list.
bool ChildList::above(const Window* a, const Window* b) const {
    return a->z_position < b->z_position;
}

std::vector<Window*> ChildList::visible_in_order() const {
    // A sorted copy: the caller may change the list while going through it, but must then allow
    // for windows that have gone.
    std::vector<Window*> v = visible_;
    std::sort(v.begin(), v.end(),
              [](const Window* a, const Window* b) { return a->z_position < b->z_position; });
    return v;
}

namespace {

// The mask must be a power of two less one, which holds because the table starts at 16 slots and
// doubles.
std::size_t id_hash(WORD id, std::size_t mask) {
    return (static_cast<std::size_t>(id) * 40503u) & mask;
}

} // namespace

// Gives the slot holding the id, or the free one where it would go. The search ends because add_id
// keeps at least half the slots free; the table must not be empty.
std::size_t ChildList::slot_of(WORD id) const {
    const std::size_t mask = ids_.size() - 1;
    std::size_t i = id_hash(id, mask);
    while (ids_[i].count && ids_[i].id != id) {
        i = (i + 1) & mask;
    }
    return i;
}

void ChildList::add_id(Window* w) {
    // Grows before more than half would be in use: with 16 slots, the ninth distinct id doubles
    // the table to 32. Entries are placed anew because their home slot depends on the mask.
    if ((ids_used_ + 1) * 2 > ids_.size()) {
        std::vector<IdSlot> old = std::move(ids_);
        ids_.assign(std::max<std::size_t>(16, old.size() * 2), IdSlot{});
        for (const IdSlot& o : old) {
            if (o.count) {
                ids_[slot_of(o.id)] = o;
            }
        }
    }
    IdSlot& slot = ids_[slot_of(w->id)];
    // Children sharing an id share one slot with a count. No single handle is right then, so
    // with_id has to search.
    if (slot.count) {
        ++slot.count;
        slot.handle = HWND(); // several: found by walking the Z-order
        return;
    }
    slot = IdSlot{w->handle, w->id, 1};
    ++ids_used_;
}

// The id is passed separately because w->id may already hold the new one.
void ChildList::drop_id(Window* w, WORD id) {
    if (ids_.empty()) {
        return;
    }
    std::size_t i = slot_of(id);
    if (!ids_[i].count) {
        return;
    }
    if (ids_[i].count > 1) {
        // Back to a single holder, so its handle can be kept in the slot again. w is passed over
        // because it may still be linked when only its id changed.
        if (--ids_[i].count == 1) {
            for (Window* c = first_; c; c = c->next_sibling) {
                if (c != w && c->id == id) {
                    ids_[i].handle = c->handle;
                }
            }
        }
        return;
    }
    // Free the slot, moving back the entries that probed past it.
    const std::size_t mask = ids_.size() - 1;
    // A search stops at the first free slot, so a bare hole would hide entries that had probed
    // past it. An entry stays if its home lies after the hole and up to its own place. With the
    // hole at 3, an entry in 4 whose home is 3 moves back; one whose home is 4 stays.
    for (std::size_t j = (i + 1) & mask; ids_[j].count; j = (j + 1) & mask) {
        const std::size_t home = id_hash(ids_[j].id, mask);
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!between) {
            ids_[i] = ids_[j];
            i = j;
        }
    }
    ids_[i] = IdSlot{};
    --ids_used_;
}

// Call this after w->id has been set: the old id is dropped by value, and the new one is read from
// the window.
void ChildList::id_changed(Window* w, WORD old_id) {
    drop_id(w, old_id);
    add_id(w);
}

// A unique id is answered from the table; a shared one costs a walk from the top. A null handle
// means no child has the id.
HWND ChildList::with_id(WORD id) const {
    if (ids_.empty()) {
        return HWND();
    }
    const IdSlot& slot = ids_[slot_of(id)];
    if (!slot.count) {
        return HWND();
    }
    if (slot.count == 1) {
        return slot.handle;
    }
    for (Window* c = first_; c; c = c->next_sibling) { // the topmost of several
        if (c->id == id) {
            return c->handle;
        }
    }
    return HWND();
}

// Null for an unknown handle and for a window already dead. Code here calls it again after sending
// messages, because a window procedure may destroy the window and leave the pointer dangling.
Window* window_from(HWND hwnd) {
    auto* w = corvane::kernel::lookup_handle<Window>(hwnd.value(), HandleKind::Window);
    return (w && !w->dead) ? w : nullptr;
}

void set_owner(Window* w, Window* owner) {
    // The counts must stay exact: DestroyWindow and reorder skip their search for owned windows
    // when the count is zero.
    if (w->owner) {
        --w->owner->owned;
    }
    w->owner = owner;
    if (owner) {
        ++owner->owned;
    }
}

// A change to WS_VISIBLE has to go through here once the window is linked, or the parent's list of
// visible children goes stale.
void set_style(Window* w, DWORD style) {
    w->style = style;
    if (w->parent) {
        w->parent->children.visibility_changed(w);
    }
}

// A null handle means the desktop, but a handle that no longer names a window gives null.
Window* window_or_desktop(HWND hwnd) {
    return hwnd ? window_from(hwnd) : state().desktop;
}

bool is_top_level(const Window* w) {
    return w && w->parent == state().desktop;
}

// Climbs to the ancestor directly below the desktop. The desktop itself has none and gives null.
Window* top_level_of(Window* w) {
    while (w && w->parent && w->parent != state().desktop) {
        w = w->parent;
    }
    return w == state().desktop ? nullptr : w;
}

// A window counts as its own descendant, so tests on the focus or capture cover the window itself
// as well.
bool is_descendant(const Window* w, const Window* ancestor) {
    for (; w; w = w->parent) {
        if (w == ancestor) {
            return true;
        }
    }
    return false;
}

POINT client_origin(const Window* w) {
    // A client rectangle is relative to the parent's client area, so the offsets add up: a child's
    // client at 10,20 in a window whose client is at 100,50 starts at 110,70 on a desktop at 0,0.
    POINT p{0, 0};
    for (; w; w = w->parent) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

RECT screen_rect(const Window* w) {
    // Starts from the parent's origin, because w->rect is already relative to the parent's client
    // area.
    const POINT o = w->parent ? client_origin(w->parent) : POINT{0, 0};
    RECT r = w->rect;
    OffsetRect(&r, o.x, o.y);
    return r;
}

RECT screen_client(const Window* w) {
    const POINT o = w->parent ? client_origin(w->parent) : POINT{0, 0};
    RECT r = w->client;
    OffsetRect(&r, o.x, o.y);
    return r;
}

bool really_visible(const Window* w) {
    // The walk includes the desktop, so that needs WS_VISIBLE too for anything to count as
    // visible.
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
    }
    return true;
}

bool same_name(const std::string& a, LPCSTR b) {
    return b && strcasecmp(a.c_str(), b) == 0;
}

// Leaves w->parent set, so link() can put the window back among the same siblings.
void unlink(Window* w) {
    if (w->parent) {
        w->parent->children.remove(w);
    }
}

// The extended style counts for top-level windows alone; a child with the bit is stacked like its
// siblings.
bool is_topmost(const Window* w) {
    return is_top_level(w) && (w->exstyle & WS_EX_TOPMOST);
}

// Puts w among its siblings: at the top (below topmost windows unless it is
// one), at the bottom, or right behind `after`.
void link(Window* w, Window* after, bool bottom) {
    // `after` wins over `bottom` and must be a sibling. w->parent has to be set and w unlinked
    // before the call.
    ChildList& siblings = w->parent->children;
    if (after) {
        siblings.insert_before(w, after->next_sibling);
        return;
    }
    if (bottom) {
        siblings.insert_before(w, nullptr);
        return;
    }
    Window* pos = siblings.front();
    // Steps over the topmost windows at the front, so an ordinary window raised to the top still
    // lands beneath them.
    if (!is_topmost(w)) {
        while (pos && is_topmost(pos)) {
            pos = pos->next_sibling;
        }
    }
    siblings.insert_before(w, pos);
}

// True when a lies above b among the same siblings.
bool above(const Window* a, const Window* b) {
    // Follows the links down from a, so a window is not above itself.
    for (const Window* x = a->next_sibling; x; x = x->next_sibling) {
        if (x == b) {
            return true;
        }
    }
    return false;
}

WndClass* find_class(LPCSTR name) {
    if (!name) {
        return nullptr;
    }
    for (auto& c : state().classes) {
        // A name made from an atom is a small number in a pointer and must not be read as a
        // string. Real names are compared without regard to case.
        if (IS_INTRESOURCE(name)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))) {
                return c.get();
            }
        } else if (same_name(c->name, name)) {
            return c.get();
        }
    }
    return nullptr;
}

std::string window_text(HWND hwnd) {
    const int len = GetWindowTextLength(hwnd);
    if (len <= 0) {
        return {};
    }
    // One extra character for the terminator. The text fetched may be shorter than the length
    // reported, so the string is cut to what was copied.
    std::string s(static_cast<std::size_t>(len) + 1, '\0');
    const int got = GetWindowText(hwnd, s.data(), len + 1);
    s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return s;
}

// ---------------------------------------------------------------------------
// 2. Classes
// ---------------------------------------------------------------------------

} // namespace corvane::user

using namespace corvane::user;
using corvane::kernel::HandleKind;

// The name has to be a real, non-empty string, not an atom, and a procedure is required. A name
// already taken in whatever case fails, since find_class could not tell the two apart.
ATOM WINAPI RegisterClass(const WNDCLASS FAR* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
        !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 ||
        wc->cbWndExtra > 4096) {
        return 0;
    }
    if (find_class(wc->lpszClassName)) {
        return 0;
    }
    // Strings are copied into the record, so the caller's structure need not outlive the call.
    auto c = std::make_unique<WndClass>();
    c->name = wc->lpszClassName;
    c->atom = state().next_atom++;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->cls_extra = wc->cbClsExtra;
    c->wnd_extra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // A menu is named by ordinal or by string; the member not used keeps its default, which is how
    // readers tell them apart.
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName)) {
            c->menu_ordinal = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
        } else {
            c->menu_name = wc->lpszMenuName;
        }
    }
    c->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
    // Read before the record is moved into the list, when c becomes null.
    const ATOM atom = c->atom;
    state().classes.push_back(std::move(c));
    return atom;
}

BOOL WINAPI UnregisterClass(LPCSTR name, HINSTANCE) {
    WndClass* c = find_class(name);
    // Windows hold a bare pointer to their class, so the record must stay while one exists.
    if (!c || c->windows > 0) {
        return FALSE;
    }
    auto& v = state().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }),
            v.end());
    return TRUE;
}

BOOL WINAPI GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS FAR* wc) {
    WndClass* c = find_class(name);
    if (!c || !wc) {
        return FALSE;
    }
    wc->style = c->style;
    wc->lpfnWndProc = c->proc;
    wc->cbClsExtra = c->cls_extra;
    wc->cbWndExtra = c->wnd_extra;
    wc->hInstance = c->instance;
    wc->hIcon = c->icon;
    wc->hCursor = c->cursor;
    wc->hbrBackground = c->background;
    // The ordinal takes precedence. The strings handed out belong to the class record and are good
    // until the class is unregistered.
    wc->lpszMenuName = c->menu_ordinal        ? MAKEINTRESOURCE(c->menu_ordinal)
                       : c->menu_name.empty() ? nullptr
                                              : c->menu_name.c_str();
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

int WINAPI GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = window_from(hwnd);
    if (!w || !buffer || size <= 0) {
        return 0;
    }
    // Leaves room for the terminator, which the result does not count: "Button" into a buffer of 4
    // gives "But" and 3.
    const int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

namespace corvane::user {

bool extra_in_range(const std::vector<BYTE>& extra, int offset, int size) {
    // The sign is tested before the cast, which would turn a negative offset into a huge one. With
    // four bytes, a word fits at offset 2 but not at 3.
    return offset >= 0 && static_cast<std::size_t>(offset) + size <= extra.size();
}

// Low byte first, so 34 12 reads as 0x1234. The callers check the range beforehand.
WORD read_word(const std::vector<BYTE>& b, int offset) {
    return static_cast<WORD>(b[offset] | (b[offset + 1] << 8));
}

void write_word(std::vector<BYTE>& b, int offset, WORD v) {
    b[offset] = static_cast<BYTE>(v & 0xFF);
    b[offset + 1] = static_cast<BYTE>(v >> 8);
}

LONG read_long(const std::vector<BYTE>& b, int offset) {
    // Low word first, matching write_long.
    return static_cast<LONG>(static_cast<DWORD>(read_word(b, offset)) |
                             (static_cast<DWORD>(read_word(b, offset + 2)) << 16));
}

void write_long(std::vector<BYTE>& b, int offset, LONG v) {
    write_word(b, offset, LOWORD(v));
    write_word(b, offset + 2, HIWORD(v));
}

// A long kept in extra bytes: the four bytes hold its low 32 bits, the side
// table its full value, which counts only while the bytes still agree.
LONG_PTR get_extra_long(const std::vector<BYTE>& b, const std::map<int, LONG_PTR>& full,
                        int offset) {
    // A pointer set as a long may not fit in four bytes, hence the side table. If a later word
    // write changes those bytes, the comparison fails and the 32-bit value is returned, so stale
    // upper bits do not come back.
    const LONG v = read_long(b, offset);
    auto it = full.find(offset);
    if (it != full.end() && static_cast<LONG>(it->second) == v) {
        return it->second;
    }
    return v;
}

LONG_PTR set_extra_long(std::vector<BYTE>& b, std::map<int, LONG_PTR>& full, int offset,
                        LONG_PTR value) {
    // The old value is read in full before the bytes and the table entry are replaced.
    const LONG_PTR old = get_extra_long(b, full, offset);
    write_long(b, offset, static_cast<LONG>(value));
    full[offset] = value;
    return old;
}

} // namespace corvane::user

WORD WINAPI GetClassWord(HWND hwnd, int offset) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    WndClass* c = w->cls;
    // The named offsets select fields of the class; other values index its extra bytes. An offset
    // out of range reads as 0.
    switch (offset) {
    case GCW_HBRBACKGROUND:
        return c->background.value();
    case GCW_HCURSOR:
        return c->cursor.value();
    case GCW_HICON:
        return c->icon.value();
    case GCW_HMODULE:
        return c->instance.value();
    case GCW_CBWNDEXTRA:
        return static_cast<WORD>(c->wnd_extra);
    case GCW_CBCLSEXTRA:
        return static_cast<WORD>(c->cls_extra);
    case GCW_STYLE:
        return c->style;
    default:
        return extra_in_range(c->extra, offset, 2) ? read_word(c->extra, offset) : 0;
    }
}

WORD WINAPI SetClassWord(HWND hwnd, int offset, WORD value) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    WndClass* c = w->cls;
    const WORD old = GetClassWord(hwnd, offset);
    // The module and the extra sizes have no case here, so they can be read but not set: their
    // negative offsets fail the range check and give 0.
    switch (offset) {
    case GCW_HBRBACKGROUND:
        c->background = HBRUSH(value);
        break;
    case GCW_HCURSOR:
        c->cursor = HCURSOR(value);
        break;
    case GCW_HICON:
        c->icon = HICON(value);
        break;
    case GCW_STYLE:
        c->style = value;
        break;
    default:
        if (!extra_in_range(c->extra, offset, 2)) {
            return 0;
        }
        write_word(c->extra, offset, value);
    }
    return old;
}

LONG_PTR WINAPI GetClassLong(HWND hwnd, int offset) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    if (offset == GCL_WNDPROC) {
        return reinterpret_cast<LONG_PTR>(w->cls->proc);
    }
    if (!extra_in_range(w->cls->extra, offset, 4)) {
        return 0;
    }
    return get_extra_long(w->cls->extra, w->cls->extra_longs, offset);
}

// A new class procedure reaches windows created later. Existing ones go on with the copy taken in
// w->proc at creation.
LONG_PTR WINAPI SetClassLong(HWND hwnd, int offset, LONG_PTR value) {
    Window* w = window_from(hwnd);
    if (!w) {
        return 0;
    }
    if (offset == GCL_WNDPROC) {
        const LONG_PTR old = reinterpret_cast<LONG_PTR>(w->cls->proc);
        w->cls->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    }
    if (!extra_in_range(w->cls->extra, offset, 4)) {
        return 0;
    }
    return set_extra_long(w->cls->extra, w->cls->extra_longs, offset, value);
}

// ---------------------------------------------------------------------------
// 3. Creation
// ---------------------------------------------------------------------------

namespace {

// Takes back the sibling link, the handle and the counts made by create_window, then frees the
// record. No WM_DESTROY is sent, because the window never got as far as WM_CREATE.
HWND fail_creation(Window* w) {
    // The window never became a full member: its procedure saw at most
    // WM_NCCREATE and WM_NCDESTROY.
    auto& s = state();
    unlink(w);
    corvane::kernel::handle_table().remove(w->handle.value(), HandleKind::Window);
    --w->cls->windows;
    --s.live_windows;
    w->dead = true;
    // A call still running inside the window would return into freed memory, so the record is
    // parked until free_zombie.
    if (w->busy > 0) {
        s.zombies.emplace_back(w);
    } else {
        delete w;
    }
    return HWND();
}

void default_size(int& x, int& y, int& cx, int& cy, bool pos_default, bool size_default) {
    static int cascade = 0;
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    const int sh = GetSystemMetrics(SM_CYSCREEN);
    const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    if (pos_default) {
        // Eight places, then over again: with a step of 24 they run 0, 24 and so on to 168, then
        // back to 0. The counter is shared by all windows and moves on only when a default
        // position was asked for.
        x = y = (cascade % 8) * step;
        ++cascade;
    }
    if (size_default) {
        // Three quarters of the screen: 480 by 360 on one of 640 by 480.
        cx = sw * 3 / 4;
        cy = sh * 3 / 4;
    }
}

} // namespace

HWND WINAPI CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy,
                         HWND parent, HMENU menu, HINSTANCE inst, void FAR* param) {
    return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

namespace {

// Checks the arguments, builds and links the record, then sends the creation messages and shows
// the window. A procedure may destroy the window in any of those messages, so its handle is looked
// up again after them and a null handle is returned if it has gone.
HWND create_window(DWORD exstyle, LPCSTR class_name, LPCSTR name, DWORD style, int x, int y, int cx,
                   int cy, HWND hwnd_parent, HMENU menu, HINSTANCE inst, void FAR* param) {
    auto& s = state();
    if (corvane::kernel::should_fail(corvane::kernel::FaultPoint::CreateWindow)) {
        return HWND();
    }
    WndClass* cls = find_class(class_name);
    if (!cls) {
        return HWND();
    }
    Window* parent = nullptr;
    Window* owner = nullptr;
    // The same argument means two things: for a child it is the parent and must be alive;
    // otherwise it is the owner, raised to its top-level window.
    if (style & WS_CHILD) {
        parent = window_from(hwnd_parent);
        if (!parent) {
            return HWND();
        }
    } else {
        parent = s.desktop;
        if (hwnd_parent) {
            owner = top_level_of(window_from(hwnd_parent));
            if (!owner) {
                return HWND();
            }
        }
    }
    if (exstyle & WS_EX_DLGMODALFRAME) {
        style |= WS_DLGFRAME;
    }
    if (!(style & (WS_CHILD | WS_POPUP))) {
        style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
    }
    // Default placement is for overlapped windows. Children and popups that ask for it get zeros
    // from the two tests below.
    if (!(style & WS_CHILD)) {
        const bool pos_default = x == CW_USEDEFAULT;
        const bool size_default = cx == CW_USEDEFAULT;
        if (!(style & WS_POPUP) && (pos_default || size_default)) {
            default_size(x, y, cx, cy, pos_default, size_default);
        }
    }
    // x alone decides, so y is replaced along with it; cx does the same for cy.
    if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (cx == CW_USEDEFAULT) {
        cx = cy = 0;
    }

    auto* w = new Window;
    const std::uint16_t handle = corvane::kernel::handle_table().add(HandleKind::Window, w);
    // Nothing has been linked or counted yet, so deleting the record is enough.
    if (!handle) {
        delete w;
        return HWND();
    }
    w->handle = HWND(handle);
    w->cls = cls;
    w->parent = parent;
    set_owner(w, owner);
    // Starts hidden even when WS_VISIBLE was asked for. The ShowWindow call at the end sets it, so
    // the creation messages run before the window can be seen.
    w->style = style & ~WS_VISIBLE;
    w->exstyle = exstyle;
    w->instance = inst;
    w->proc = cls->proc;
    // For a child, the menu argument carries its id.
    if (style & WS_CHILD) {
        w->id = menu.value();
    } else {
        w->menu = menu;
    }
    w->extra.assign(static_cast<std::size_t>(cls->wnd_extra), 0);
    // Negative sizes become zero. The client area equals the whole window until calc_client has
    // run.
    SetRect(&w->rect, x, y, x + std::max(cx, 0), y + std::max(cy, 0));
    w->client = w->rect;
    w->normal = w->rect;
    // From here on the window is counted and linked, so a failure has to go through fail_creation
    // or DestroyWindow.
    ++cls->windows;
    ++s.live_windows;
    // Children join at the bottom, so the order of creation is the order of
    // the siblings (a dialog's tab order); top-level windows join at the top.
    link(w, nullptr, (style & WS_CHILD) != 0);
    // The first top-level window without an owner becomes the main one and stays so until it is
    // destroyed.
    if (!s.main_window && !(style & WS_CHILD) && !owner) {
        s.main_window = w->handle;
    }

    // The class menu is a fallback for when the caller passed none, and it needs the menu bar's
    // loader to be hooked up.
    if (!(style & WS_CHILD) && !w->menu) {
        const MenuBarHooks& mb = menu_bar_hooks();
        if (mb.load && (cls->menu_ordinal || !cls->menu_name.empty())) {
            w->menu = mb.load(cls->instance, cls->menu_ordinal ? MAKEINTRESOURCE(cls->menu_ordinal)
                                                               : cls->menu_name.c_str());
        }
    }

    // Holds the values after defaults and added style bits, with WS_VISIBLE still in the style. It
    // lives on the stack, so a procedure must copy what it wants to keep.
    CREATESTRUCT cs{};
    cs.lpCreateParams = param;
    cs.hInstance = inst;
    cs.hMenu = menu;
    cs.hwndParent = hwnd_parent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = name;
    cs.lpszClass = class_name;
    cs.dwExStyle = exstyle;

    // Copied out because w may be freed by any of the sends below; the handle can still be tested
    // then.
    const HWND hwnd = w->handle;
    // A zero answer refuses the window. It still gets WM_NCDESTROY to release what it had set up,
    // and fail_creation runs only if neither message already destroyed it.
    if (!send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (window_from(hwnd)) {
            send(w, WM_NCDESTROY, 0, 0);
        }
        if (window_from(hwnd)) {
            return fail_creation(w);
        }
        return HWND();
    }
    if (!window_from(hwnd)) {
        return HWND();
    }
    // Comes before WM_CREATE, so the procedure finds its client rectangle in place.
    calc_client(w);
    if (!window_from(hwnd)) {
        return HWND();
    }
    // By now the window is complete, so -1 goes through the ordinary destruction with WM_DESTROY,
    // unlike a refused WM_NCCREATE.
    if (send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return HWND();
    }
    if (!window_from(hwnd)) {
        return HWND();
    }
    send(w, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(static_cast<WORD>(w->client.right - w->client.left),
                    static_cast<WORD>(w->client.bottom - w->client.top)));
    if (!window_from(hwnd)) {
        return HWND();
    }
    send(w, WM_MOVE, 0,
         MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
    if (!window_from(hwnd)) {
        return HWND();
    }
    if ((style & WS_CHILD) && !(exstyle & WS_EX_NOPARENTNOTIFY)) {
        // Tells the ancestors one by one, up to and including the first that is not itself a
        // child. The new window's handle is tested at each step, since a parent may destroy it on
        // being told.
        for (Window* p = w; p && (p->style & WS_CHILD) && window_from(hwnd);) {
            p = p->parent;
            if (p && p != s.desktop) {
                send(p, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd.value(), w->id));
            }
            if (p && !(p->style & WS_CHILD)) {
                break;
            }
        }
        if (!window_from(hwnd)) {
            return HWND();
        }
    }
    if (style & WS_MAXIMIZE) {
        // The bit is taken off first because ShowWindow skips the resizing, and the saving of the
        // normal rectangle, when it is already set.
        w->style &= ~WS_MAXIMIZE;
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
        w->style &= ~WS_MINIMIZE;
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    } else if (style & WS_VISIBLE) {
        // A child is shown without being activated.
        ShowWindow(hwnd, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    }
    return window_from(hwnd) ? hwnd : HWND();
}

} // namespace

HWND WINAPI CreateWindowEx(DWORD exstyle, LPCSTR class_name, LPCSTR name, DWORD style, int x, int y,
                           int cx, int cy, HWND hwnd_parent, HMENU menu, HINSTANCE inst,
                           void FAR* param) {
    const HWND hwnd = create_window(exstyle, class_name, name, style, x, y, cx, cy, hwnd_parent,
                                    menu, inst, param);
    // The reason is worked out afterwards by repeating the first checks, so failures other than
    // class and parent share the last text.
    if (!hwnd && corvane::kernel::res_trace_enabled()) {
        const char* why = !find_class(class_name) ? "no such window class"
                          : (style & WS_CHILD) && !window_from(hwnd_parent)
                              ? "the parent is not a window"
                              : "refused while being created";
        corvane::kernel::trace_res("CreateWindow: class %s, text %s, id %u: %s",
                                   corvane::kernel::trace_name(class_name).c_str(),
                                   corvane::kernel::trace_name(name ? name : "").c_str(),
                                   (style & WS_CHILD) ? menu.value() : 0u, why);
    }
    return hwnd;
}

// ---------------------------------------------------------------------------
// 4. Destruction
// ---------------------------------------------------------------------------

namespace corvane::user {

void free_zombie(Window* w) {
    auto& z = state().zombies;
    // The list owns its records, so erasing the entry frees the window. A window that is not in
    // the list is left alone.
    auto it = std::find_if(z.begin(), z.end(), [w](const auto& p) { return p.get() == w; });
    if (it != z.end()) {
        z.erase(it);
    }
}

namespace {

// WM_DESTROY to the window, then the same for each child, then WM_NCDESTROY;
// the handle dies after that and the record once no call is inside it.
void destroy_tree(Window* w) {
    auto& s = state();
    const HWND hwnd = w->handle;
    // Makes DestroyWindow refuse this window if its procedure calls it during the messages below.
    w->destroying = true;
    caret_window_gone(w);
    send(w, WM_DESTROY, 0, 0);
    // Handles, not pointers: one child's procedure may destroy its siblings, and a handle can be
    // tested for that.
    std::vector<HWND> kids;
    for (Window* c : w->children) {
        kids.push_back(c->handle);
    }
    for (HWND k : kids) {
        if (Window* c = window_from(k); c && !c->destroying) {
            destroy_tree(c);
        }
    }
    // Children created while WM_DESTROY ran go as well.
    while (!w->children.empty()) {
        Window* c = w->children.front();
        // Already being torn down further up the call stack. Unlinking it is enough, and without
        // that the loop would meet it again for ever.
        if (c->destroying) {
            unlink(c);
            continue;
        }
        destroy_tree(c);
    }
    // The last message the window gets, sent after its children have gone and while its handle
    // still works.
    send(w, WM_NCDESTROY, 0, 0);
    const MenuBarHooks& mb = menu_bar_hooks();
    if (mb.destroy && w->menu && !(w->style & WS_CHILD)) {
        mb.destroy(hwnd, w->menu);
    }
    const ScrollBarHooks& sb = scroll_bar_hooks();
    if (sb.destroy) {
        sb.destroy(hwnd);
    }
    // Timers, device contexts and input state refer to the window, so they are released before its
    // handle and record go.
    kill_window_timers(w);
    release_window_dcs(w);
    forget_window_input(w);
    // The sibling links and the owner's count are settled while the record still exists;
    // afterwards the handle no longer resolves.
    unlink(w);
    set_owner(w, nullptr);
    corvane::kernel::handle_table().remove(hwnd.value(), HandleKind::Window);
    --w->cls->windows;
    --s.live_windows;
    w->dead = true;
    if (s.main_window == hwnd) {
        s.main_window = HWND();
    }
    // The procedure may have called DestroyWindow on its own window, in which case outer calls
    // still use the record.
    if (w->busy > 0) {
        s.zombies.emplace_back(w);
    } else {
        delete w;
    }
}

} // namespace

void destroy_all_windows() {
    auto& s = state();
    if (!s.desktop) {
        return;
    }
    // Takes the front child afresh on each round, because destroying one window may take others
    // with it. The desktop itself remains.
    while (!s.desktop->children.empty()) {
        DestroyWindow(s.desktop->children.front()->handle);
    }
}

} // namespace corvane::user

// Destroys owned windows, hides the window, moves focus and activation away, tells the parents,
// then runs destroy_tree. Those steps send messages, so the window may vanish on the way, and that
// counts as success.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    auto& s = state();
    Window* w = window_from(hwnd);
    if (!w || w == s.desktop || w->destroying) {
        return FALSE;
    }
    // Set before the owned windows go, so their procedures cannot start destroying their owner a
    // second time.
    w->destroying = true;
    // Owned windows go first (only an owner looks for them).
    if (is_top_level(w) && w->owned > 0) {
        // Collected first, because destroying a window changes the list being walked.
        std::vector<HWND> owned;
        for (Window* t : s.desktop->children) {
            if (t->owner == w) {
                owned.push_back(t->handle);
            }
        }
        for (HWND o : owned) {
            DestroyWindow(o);
        }
        // An owned window that is still there loses its owner, so that it does not keep a pointer
        // to a freed record.
        for (Window* t : s.desktop->children) {
            if (t->owner == w) {
                set_owner(t, nullptr);
            }
        }
    }
    if (w->style & WS_VISIBLE) {
        w->destroying = false; // hiding still runs its messages
        SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        w = window_from(hwnd);
        // With the flag down, a procedure could destroy the window while it was being hidden. Gone
        // altogether returns TRUE; still under way in an outer call returns FALSE.
        if (!w || w->destroying) {
            return w ? FALSE : TRUE;
        }
        w->destroying = true;
    }
    if (s.focus && is_descendant(s.focus, w)) {
        // A child hands the focus to its parent; a top-level window leaves it with nobody.
        Window* p = is_top_level(w) ? nullptr : w->parent;
        SetFocus(handle_of(p));
    }
    if (s.active == w) {
        activate_next(w);
    }
    if (!window_from(hwnd)) {
        return TRUE;
    }
    if ((w->style & WS_CHILD) && !(w->exstyle & WS_EX_NOPARENTNOTIFY)) {
        // Goes up to and including the first ancestor that is not a child, and stops early if the
        // window dies on the way.
        for (Window* p = w->parent; p && p != s.desktop && window_from(hwnd); p = p->parent) {
            send(p, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd.value(), w->id));
            if (!(p->style & WS_CHILD)) {
                break;
            }
        }
        if (!window_from(hwnd)) {
            return TRUE;
        }
    }
    destroy_tree(w);
    return TRUE;
}

// ---------------------------------------------------------------------------
// 5. Position, Z-order and visibility
// ---------------------------------------------------------------------------

namespace {

// The part of the screen a window covers as far as its ancestors let it show.
corvane::gdi::Region covered_area(const Window* w) {
    // In screen coordinates, and empty when the window or an ancestor is hidden. Siblings lying on
    // top are not taken off.
    if (!really_visible(w)) {
        return {};
    }
    RECT r = screen_rect(w);
    for (const Window* p = w->parent; p; p = p->parent) {
        RECT c = screen_client(p);
        IntersectRect(&r, &r, &c);
    }
    return corvane::gdi::Region(r);
}

void invalidate_tree(Window* w) {
    invalidate_window(w, true, true);
    // Hidden children are left out along with everything inside them.
    for (Window* c : w->children.visible()) {
        invalidate_tree(c);
    }
}

// w alone moved from between old_prev and old_next: the windows whose place
// changed are w and those it passed, found by walking from w both ways at
// once (the way it came ends at its old neighbour).
void passed(Window* w, const Window* old_prev, const Window* old_next,
            std::vector<Window*>& moved) {
    std::vector<Window*> below, above;
    // Take A B C D with A moved behind C, giving B C A D. Walking up from A meets C and B, then
    // A's old upper neighbour (none), so B, C and A are reported. Going both ways keeps the cost
    // near the distance moved, whichever direction that was.
    Window* d = w->next_sibling;
    Window* u = w->prev_sibling;
    for (;;) {
        if (d == old_next) {
            moved.push_back(w);
            moved.insert(moved.end(), below.begin(), below.end());
            return;
        }
        if (u == old_prev) {
            // Collected from w upwards, so reversed to report the windows from top to bottom.
            moved.insert(moved.end(), above.rbegin(), above.rend());
            moved.push_back(w);
            return;
        }
        if (d) {
            below.push_back(d);
            d = d->next_sibling;
        }
        if (u) {
            above.push_back(u);
            u = u->prev_sibling;
        }
    }
}

// Moves w in its siblings' order; true when the order changed, with the
// siblings that changed places in `moved`.
bool reorder(Window* w, HWND after, std::vector<Window*>& moved) {
    ChildList& siblings = w->parent->children;
    const bool top = is_top_level(w);
    // An owner takes its owned windows along: then the whole order is
    // compared afterwards.
    const bool takes_owned = top && w->owned > 0;
    std::vector<Window*> before;
    if (takes_owned) {
        for (Window* t : siblings) {
            before.push_back(t);
        }
    }
    // Taken before w is unlinked; they serve to detect a move that changes nothing and to find the
    // windows passed.
    Window* const old_prev = w->prev_sibling;
    Window* const old_next = w->next_sibling;
    Window* a = window_from(after);
    if (a == w) {
        return false;
    }
    // A real window is accepted as the place only when it is a sibling of w.
    if (a && a->parent == w->parent) {
        unlink(w);
        link(w, a, false);
    } else if (after == HWND_BOTTOM) {
        unlink(w);
        link(w, nullptr, true);
    } else if (after == HWND_TOPMOST && top) {
        // Set before linking, because link() reads it to decide whether w may stand among the
        // topmost windows.
        w->exstyle |= WS_EX_TOPMOST;
        unlink(w);
        link(w, nullptr, false);
    } else if (after == HWND_NOTOPMOST && top) {
        w->exstyle &= ~WS_EX_TOPMOST;
        unlink(w);
        link(w, nullptr, false);
    } else if (!after) {
        // A null handle means the top, which for an ordinary window is just below the topmost
        // ones.
        unlink(w);
        link(w, nullptr, false);
    } else {
        // An unknown handle or a window with another parent leaves the order as it was.
        return false;
    }
    if (!takes_owned) {
        if (w->prev_sibling == old_prev && w->next_sibling == old_next) {
            return false;
        }
        // For a child w alone is reported, not the siblings it passed.
        if (top) {
            passed(w, old_prev, old_next, moved);
        } else {
            moved.push_back(w);
        }
        return true;
    }
    // Owned windows stay above their owner, in their own order.
    std::vector<Window*> owned;
    for (Window* t : siblings) {
        if (t->owner == w && above(w, t)) {
            owned.push_back(t);
        }
    }
    // Inserting them one by one right above w keeps their order: w, P, Q becomes P, Q, w. They
    // were collected first because moving them would upset the walk.
    for (Window* o : owned) {
        unlink(o);
        siblings.insert_before(o, w);
    }
    // Every sibling whose place changed shows differently now.
    std::size_t i = 0;
    // Compares the new order with the old place by place, so everything between the first and last
    // change can be reported.
    for (Window* t : siblings) {
        if (i >= before.size() || before[i] != t) {
            moved.push_back(t);
        }
        ++i;
    }
    return !moved.empty();
}

} // namespace

// The one path by which windows move, resize, restack, show and hide. It lets the procedure amend
// the request, applies the result, invalidates what changed, settles focus and activation, and
// reports the final state. Callers must expect the window to be gone afterwards.
BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    auto& s = state();
    Window* w = window_from(hwnd);
    if (!w || w == s.desktop) {
        return FALSE;
    }
    if (cx < 0) {
        cx = 0;
    }
    if (cy < 0) {
        cy = 0;
    }
    // Showing a visible window or hiding a hidden one is no change, so the flag is dropped.
    if (w->style & WS_VISIBLE) {
        flags &= ~SWP_SHOWWINDOW;
    } else {
        flags &= ~SWP_HIDEWINDOW;
    }
    // A move to the same place, like a resize to the same size below, is turned into a request not
    // to do it.
    if (!(flags & SWP_NOMOVE) && x == w->rect.left && y == w->rect.top) {
        flags |= SWP_NOMOVE;
    }
    if (!(flags & SWP_NOSIZE) && cx == w->rect.right - w->rect.left &&
        cy == w->rect.bottom - w->rect.top) {
        flags |= SWP_NOSIZE;
    }
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // Values that are to be ignored are filled with the current ones, so the procedure reads real
    // coordinates.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    // The procedure may alter the structure; from here on the flags and coordinates come from wp,
    // not from the arguments.
    send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!window_from(hwnd)) {
        return FALSE;
    }
    flags = wp.flags;

    // Taken after the message, during which the window may have been moved, and before anything
    // changes below.
    const corvane::gdi::Region old_area = covered_area(w);
    const RECT old_rect = w->rect;
    const RECT old_client = w->client;
    bool zchanged = false;
    std::vector<Window*> restacked;
    if (!(flags & SWP_NOZORDER)) {
        zchanged = reorder(w, wp.hwndInsertAfter, restacked);
    }
    // The area of the other windows that changed places. w is left out because its own old and new
    // areas are dealt with separately.
    corvane::gdi::Region restacked_area;
    for (Window* r : restacked) {
        if (r != w) {
            restacked_area.unite(covered_area(r));
        }
    }
    RECT nr = w->rect;
    if (!(flags & SWP_NOMOVE)) {
        // The position is applied first, since the new right and bottom edges are measured from
        // the new left and top.
        OffsetRect(&nr, wp.x - nr.left, wp.y - nr.top);
    }
    if (!(flags & SWP_NOSIZE)) {
        nr.right = nr.left + std::max(wp.cx, 0);
        nr.bottom = nr.top + std::max(wp.cy, 0);
    }
    const bool moved = nr.left != old_rect.left || nr.top != old_rect.top;
    const bool sized = (nr.right - nr.left) != (old_rect.right - old_rect.left) ||
                       (nr.bottom - nr.top) != (old_rect.bottom - old_rect.top);
    w->rect = nr;
    // A new size or frame means working out the client area again, after which the window may be
    // gone. A plain move shifts the client by the same distance as the window.
    if (sized || (flags & SWP_FRAMECHANGED)) {
        calc_client(w);
        if (!window_from(hwnd)) {
            return FALSE;
        }
    } else if (moved) {
        OffsetRect(&w->client, nr.left - old_rect.left, nr.top - old_rect.top);
    }
    const bool shown = (flags & SWP_SHOWWINDOW) != 0;
    const bool hidden = (flags & SWP_HIDEWINDOW) != 0;
    if (shown) {
        // Goes through set_style so that the parent's list of visible children follows.
        set_style(w, w->style | WS_VISIBLE);
    }
    if (hidden) {
        set_style(w, w->style & ~WS_VISIBLE);
    }
    refresh_dc_clips();
    if (is_top_level(w)) {
        place_icon_title(w, false);
    }

    // The last two tests catch a client area that has shifted within the frame although the window
    // kept its place and size.
    const bool changed = moved || sized || zchanged || shown || hidden ||
                         (flags & SWP_FRAMECHANGED) ||
                         old_client.left - old_rect.left != w->client.left - w->rect.left ||
                         old_client.top - old_rect.top != w->client.top - w->rect.top;
    if (changed && !(flags & SWP_NOREDRAW)) {
        const corvane::gdi::Region new_area = covered_area(w);
        if (moved || sized || shown || zchanged || (flags & SWP_FRAMECHANGED)) {
            if (really_visible(w)) {
                invalidate_tree(w);
            }
        }
        // After a plain move, what needs repainting underneath is the old area less the new: a
        // window 100 wide moved 30 to the right exposes a strip of 30. After a restack either side
        // may have come to the front, so the old area and those of the windows passed are
        // repainted whole.
        corvane::gdi::Region exposed = old_area;
        if (zchanged) {
            exposed.unite(restacked_area);
            invalidate_screen(exposed, nullptr);
        } else {
            exposed.subtract(new_area);
            invalidate_screen(exposed, w);
        }
    }

    if (hidden) {
        // A hidden window must not go on receiving input: it loses the capture, a child passes the
        // focus to its parent, and an active window gives way to another.
        if (s.capture && is_descendant(s.capture, w)) {
            ReleaseCapture();
        }
        if (s.focus && is_descendant(s.focus, w) && !is_top_level(w)) {
            SetFocus(w->parent->handle);
        }
        if (s.active == w && window_from(hwnd)) {
            activate_next(w);
        }
    } else if (is_top_level(w) && !(flags & SWP_NOACTIVATE) && (w->style & WS_VISIBLE) &&
               !(w->style & WS_DISABLED)) {
        // Happens even when nothing else changed, so a caller that wants no activation has to pass
        // SWP_NOACTIVATE.
        activate(w, WA_ACTIVE);
    }
    // The focus and activation steps may have destroyed the window. The placement was carried out,
    // so that still returns TRUE.
    w = window_from(hwnd);
    if (!w) {
        return TRUE;
    }
    // Reports where the window really ended up, which may differ from what was asked.
    wp.flags = flags;
    wp.x = w->rect.left;
    wp.y = w->rect.top;
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
    send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    return SetWindowPos(hwnd, HWND(), x, y, cx, cy,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void WINAPI BringWindowToTop(HWND hwnd) {
    // SWP_NOACTIVATE is left out, so a visible, enabled top-level window is activated as well as
    // raised.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// A window given again: what the later call moves, sizes, restacks, shows or
// hides replaces the earlier values; a frame change asked by either stays, and
// what holds something back (no redraw, no activation) only when both ask it.
void merge_deferred(WINDOWPOS& e, HWND after, int x, int y, int cx, int cy, UINT flags) {
    constexpr UINT kHoldBack = SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
    if (!(flags & SWP_NOMOVE)) {
        e.x = x;
        e.y = y;
        e.flags &= ~SWP_NOMOVE;
    }
    if (!(flags & SWP_NOSIZE)) {
        e.cx = cx;
        e.cy = cy;
        e.flags &= ~SWP_NOSIZE;
    }
    if (!(flags & SWP_NOZORDER)) {
        e.hwndInsertAfter = after;
        e.flags &= ~SWP_NOZORDER;
    }
    // The later of show and hide wins; a call asking for neither leaves the earlier wish in place.
    if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
        e.flags &= ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW);
        e.flags |= flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW);
    }
    // If the first call had no redraw and no activation, and the second only no activation, then
    // no activation remains and the window is redrawn.
    e.flags = (e.flags & ~kHoldBack) | (e.flags & flags & kHoldBack) | (flags & SWP_FRAMECHANGED);
}

void free_defer_list(WORD handle) {
    // Ends the life of the list's entries, so whatever is still needed from them has to be moved
    // out beforehand.
    state().defer_lists.erase(handle);
    GlobalFree(HGLOBAL(handle));
}

} // namespace

HDWP WINAPI BeginDeferWindowPos(int count) {
    if (count < 0) {
        return HDWP();
    }
    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof(WINDOWPOS));
    if (!mem) {
        return HDWP();
    }
    // The handle of the global block serves as the key under which the entries are kept in
    // defer_lists.
    const WORD handle = static_cast<WORD>(mem);
    // The count is a hint for reserving space; the list may grow past it.
    state().defer_lists[handle].entries.reserve(static_cast<std::size_t>(count));
    return HDWP(handle);
}

HDWP WINAPI DeferWindowPos(HDWP hdwp, HWND hwnd, HWND after, int x, int y, int cx, int cy,
                           UINT flags) {
    auto& s = state();
    const WORD handle = static_cast<WORD>(hdwp);
    const auto it = s.defer_lists.find(handle);
    if (it == s.defer_lists.end()) {
        return HDWP();
    }
    UserState::DeferList& list = it->second;
    Window* w = window_from(hwnd);
    // The windows of one list must share a parent. One that does not, or that is dead or the
    // desktop, discards the whole list, and the handle is no good afterwards.
    if (!w || w == s.desktop || (!list.entries.empty() && w->parent->handle != list.parent)) {
        free_defer_list(handle);
        return HDWP();
    }
    list.parent = w->parent->handle;
    // A window keeps a single entry at its first place in the list, so it is positioned once.
    for (WINDOWPOS& e : list.entries) {
        if (e.hwnd == hwnd) {
            merge_deferred(e, after, x, y, cx, cy, flags);
            return hdwp;
        }
    }
    list.entries.push_back(WINDOWPOS{hwnd, after, x, y, cx, cy, flags});
    return hdwp;
}

BOOL WINAPI EndDeferWindowPos(HDWP hdwp) {
    auto& s = state();
    const WORD handle = static_cast<WORD>(hdwp);
    const auto it = s.defer_lists.find(handle);
    if (it == s.defer_lists.end()) {
        return FALSE;
    }
    // Moved out and freed before a window is touched, because the messages sent below may begin or
    // end other lists.
    const std::vector<WINDOWPOS> entries = std::move(it->second.entries);
    free_defer_list(handle);
    BOOL all = TRUE;
    for (const WINDOWPOS& e : entries) {
        // A failure, for instance a window destroyed by an earlier entry's messages, does not stop
        // the rest but makes the result FALSE.
        if (!SetWindowPos(e.hwnd, e.hwndInsertAfter, e.x, e.y, e.cx, e.cy, e.flags)) {
            all = FALSE;
        }
    }
    return all;
}

namespace {

// Icon slot `index` of an area `width` wide whose bottom is at `bottom`: rows
// of slots from the left, the first row along the bottom.
RECT icon_place(int index, int width, int bottom) {
    const int spacing = GetSystemMetrics(SM_CXICONSPACING);
    const int row_height = GetSystemMetrics(SM_CYICONSPACING);
    // An area narrower than one slot still gets a column, which keeps the divisions below defined.
    const int per_row = std::max(1, width / spacing);
    // With a width of 640 and a spacing of 75 there are 8 slots to a row, so index 9 is the second
    // slot of the second row. A 32-pixel icon is centred there at 75 + 21 = 96.
    const int x = index % per_row * spacing + (spacing - GetSystemMetrics(SM_CXICON)) / 2;
    const int y = bottom - (index / per_row + 1) * row_height + 8;
    return RECT{x, y, x + GetSystemMetrics(SM_CXICON), y + GetSystemMetrics(SM_CYICON)};
}

// The rectangle of a minimised window: the next icon slot along the bottom of the screen.
RECT icon_slot(const Window* w) {
    // Counts the other minimised top-level windows, hidden ones included. w is passed over because
    // ShowWindow has already set its bit.
    int index = 0;
    for (const Window* t : state().desktop->children) {
        if (t != w && (t->style & WS_MINIMIZE)) {
            ++index;
        }
    }
    return icon_place(index, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

RECT maximised_rect(const Window* w) {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!is_top_level(w)) {
        // A child fills its parent's client area, moved to 0,0 because the child's rectangle is
        // relative to it.
        r = w->parent->client;
        OffsetRect(&r, -r.left, -r.top);
    }
    // A sizing frame lies just outside the screen.
    if (w->style & WS_THICKFRAME) {
        const int f = GetSystemMetrics(SM_CXFRAME);
        // Grown on all sides: with a frame of 4, a 640 by 480 screen gives -4,-4 to 644,484.
        InflateRect(&r, f, f);
    }
    return r;
}

} // namespace

// Turns the command into style bits, a target rectangle and flags, then leaves the work to
// SetWindowPos. Returns whether the window was visible before, not whether the call succeeded.
BOOL WINAPI ShowWindow(HWND hwnd, int cmd) {
    Window* w = window_from(hwnd);
    if (!w || w == state().desktop) {
        return FALSE;
    }
    const BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    UINT flags = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    RECT target = w->rect;
    // Asks for a frame change too, so the client area is worked out again even if the new
    // rectangle has the same size.
    const auto sized_flags = [&](RECT r) {
        target = r;
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
        flags |= SWP_FRAMECHANGED;
    };
    switch (cmd) {
    case SW_HIDE:
        // Already hidden, so no message is sent.
        if (!was_visible) {
            return FALSE;
        }
        flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // The normal rectangle is saved only when coming from the normal state. A maximised window
        // has it saved already, and an icon would overwrite it with its slot.
        if (!(w->style & WS_MINIMIZE)) {
            w->restore_maximized = (w->style & WS_MAXIMIZE) != 0;
            if (!w->restore_maximized) {
                w->normal = w->rect;
            }
            w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
            sized_flags(icon_slot(w));
        }
        flags |= SWP_SHOWWINDOW;
        // Of these three commands only SW_SHOWMINIMIZED may activate the window.
        if (cmd != SW_SHOWMINIMIZED) {
            flags |= SWP_NOACTIVATE;
        }
        break;
    case SW_SHOWMAXIMIZED:
        if (!(w->style & WS_MAXIMIZE)) {
            // From an icon, w->rect is the icon's slot, so the rectangle saved earlier is kept.
            if (!(w->style & WS_MINIMIZE)) {
                w->normal = w->rect;
            }
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            sized_flags(maximised_rect(w));
        }
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_RESTORE:
        // An icon opens as it was before: maximised if it was.
        if ((w->style & WS_MINIMIZE) && w->restore_maximized) {
            w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
            sized_flags(maximised_rect(w));
            flags |= SWP_SHOWWINDOW;
            break;
        }
        [[fallthrough]];
    case SW_SHOWNORMAL:
        // The saved rectangle applies only when leaving the minimised or maximised state;
        // otherwise the window is shown where it is.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            sized_flags(w->normal);
        }
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWNOACTIVATE:
    // Neither command leaves the minimised or maximised state here: a minimised window is shown as
    // an icon.
    case SW_SHOWNA:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE;
        break;
    case SW_SHOW:
    default:
        flags |= SWP_SHOWWINDOW;
        break;
    }
    if (w->style & WS_CHILD) {
        flags |= SWP_NOACTIVATE;
    }
    // A window that is to be activated also comes to the top, through the HWND_TOP passed below.
    if (!(flags & SWP_NOACTIVATE)) {
        flags &= ~SWP_NOZORDER;
    }
    const bool becomes_visible = (flags & SWP_SHOWWINDOW) && !was_visible;
    // Sent only when visibility changes, and before it does, so the procedure still finds the
    // window in its old state.
    if (becomes_visible || (flags & SWP_HIDEWINDOW)) {
        send(w, WM_SHOWWINDOW, becomes_visible ? TRUE : FALSE, 0);
        if (!window_from(hwnd)) {
            return was_visible;
        }
    }
    SetWindowPos(hwnd, HWND_TOP, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, flags);
    return was_visible;
}

BOOL WINAPI CloseWindow(HWND hwnd) {
    Window* w = window_from(hwnd);
    if (!w || w == state().desktop) {
        return FALSE;
    }
    // Closing here means minimising; the window is not destroyed.
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL WINAPI OpenIcon(HWND hwnd) {
    Window* w = window_from(hwnd);
    // Does nothing to a window that is not an icon.
    if (!w || !(w->style & WS_MINIMIZE)) {
        return FALSE;
    }
    ShowWindow(hwnd, SW_RESTORE);
    return TRUE;
}

UINT WINAPI ArrangeIconicWindows(HWND hwnd) {
    Window* parent = window_from(hwnd);
    if (!parent) {
        return 0;
    }
    // In the order they stand: the bottom row first, each from the left.
    std::vector<const Window*> found;
    for (const Window* c : parent->children) {
        if ((c->style & WS_MINIMIZE) && (c->style & WS_VISIBLE)) {
            found.push_back(c);
        }
    }
    if (found.empty()) {
        return 0;
    }
    // A larger top lies lower on the screen and goes first. Icons at (75,400), (0,330) and (0,400)
    // are taken as (0,400), (75,400), (0,330), so they keep their rough places.
    std::stable_sort(found.begin(), found.end(), [](const Window* a, const Window* b) {
        return a->rect.top != b->rect.top ? a->rect.top > b->rect.top : a->rect.left < b->rect.left;
    });
    // Handles, because the messages sent while one icon is moved may destroy another.
    std::vector<HWND> icons;
    for (const Window* c : found) {
        icons.push_back(c->handle);
    }
    const RECT area = parent == state().desktop
                          ? RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}
                          : RECT{0, 0, parent->client.right - parent->client.left,
                                 parent->client.bottom - parent->client.top};
    int index = 0;
    for (HWND icon : icons) {
        // The index moves on even if the icon has gone, in which case its slot stays empty.
        const RECT r = icon_place(index++, area.right, area.bottom);
        SetWindowPos(icon, HWND(), r.left, r.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return static_cast<UINT>(GetSystemMetrics(SM_CYICONSPACING));
}

HWND WINAPI GetLastActivePopup(HWND hwnd) {
    Window* w = window_from(hwnd);
    if (!w) {
        return HWND();
    }
    // The popup kept, while it lives and is still owned from here.
    Window* last = window_from(w->last_active);
    // Follows the owners upwards, so a popup owned through another popup also counts. If w is not
    // met, w itself is the answer.
    for (Window* o = last ? last->owner : nullptr; o; o = o->owner) {
        if (o == w) {
            return last->handle;
        }
    }
    return hwnd;
}

BOOL WINAPI ShowOwnedPopups(HWND hwnd, BOOL fShow) {
    Window* w = window_from(hwnd);
    if (!w) {
        return FALSE;
    }
    std::vector<HWND> popups;
    for (const Window* t : state().desktop->children) {
        // Only popups hidden by this call are brought back; one that its program had hidden itself
        // stays hidden. Windows owned indirectly are not covered.
        if (t->owner == w && (fShow ? t->hidden_by_owner : (t->style & WS_VISIBLE) != 0)) {
            popups.push_back(t->handle);
        }
    }
    for (HWND p : popups) {
        if (Window* t = window_from(p)) {
            // Set before ShowWindow, after which t may no longer exist.
            t->hidden_by_owner = !fShow;
            ShowWindow(p, fShow ? SW_SHOWNA : SW_HIDE);
        }
    }
    return TRUE;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only on a change.
BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    auto& s = state();
    Window* w = window_from(hwnd);
    if (!w) {
        return FALSE;
    }
    const BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        send(w, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        // The bit is set before focus and capture are taken away, so messages sent on the way
        // already find the window disabled.
        w->style |= WS_DISABLED;
        if (s.focus && is_descendant(s.focus, w)) {
            SetFocus(HWND());
        }
        if (s.capture && is_descendant(s.capture, w)) {
            ReleaseCapture();
        }
        // Looked up again because giving up the focus or capture may have destroyed the window.
        if ((w = window_from(hwnd))) {
            send(w, WM_ENABLE, FALSE, 0);
        }
    }
    return was_disabled;
}

BOOL WINAPI IsWindow(HWND hwnd) {
    return window_from(hwnd) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    Window* w = window_from(hwnd);
    // Takes the ancestors into account: a window with WS_VISIBLE inside a hidden parent is
    // reported as not visible.
    return w && really_visible(w) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* w = window_from(hwnd);
    // Looks at the window's own bit, so a child of a disabled window can still count as enabled.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    Window* p = window_from(parent);
    Window* w = window_from(hwnd);
    if (!p || !w || p == w) {
        return FALSE;
    }
    // Climbs through child windows only, so a popup is not a child of its owner. Indirect children
    // count, but a window is not its own child.
    for (Window* a = w; a && (a->style & WS_CHILD); a = a->parent) {
        if (a->parent == p) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL WINAPI IsIconic(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hwnd) {
    Window* w = window_from(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}
