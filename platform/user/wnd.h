// USER's own records: classes, windows and the state of the one task's window
// system. Only USER-core's files include this; the rest of the platform goes
// through the classic API and the headers in include/corvane/user/.
//
// Coordinates: a window's `rect` and `client` are in its parent's client
// coordinates (top-level windows: the desktop's, which are screen coordinates).
// Its update region is in its own client coordinates.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvane/gdi/image.h"
#include "corvane/gdi/surface.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/nonclient.h"
#include "windows.h"

namespace corvane::user {

struct WndClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cls_extra = 0;
    int wnd_extra = 0;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
    HBRUSH background;
    std::string menu_name;
    WORD menu_ordinal = 0;
    std::vector<BYTE> extra;
    std::map<int, LONG_PTR> extra_longs;
    int windows = 0; // live windows of this class
};

struct Window;

// A window's children in Z-order, topmost first, linked through the
// children themselves, with an index by child id: placing, removing and
// stepping to a neighbour cost the same among ten siblings or sixty thousand.
class ChildList {
public:
    class iterator {
    public:
        explicit iterator(Window* w) : w_(w) {}
        Window* operator*() const { return w_; }
        iterator& operator++();
        bool operator!=(const iterator& o) const { return w_ != o.w_; }

    private:
        Window* w_;
    };
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }
    bool empty() const { return first_ == nullptr; }
    Window* front() const { return first_; }
    Window* back() const { return last_; }
    std::size_t size() const { return size_; }
    // Links w in front of `pos` (null: at the bottom).
    void insert_before(Window* w, Window* pos);
    void remove(Window* w);
    // The topmost child with that id, or null.
    HWND with_id(WORD id) const;
    void id_changed(Window* w, WORD old_id);

    // The children whose own WS_VISIBLE is set, in no particular order: the
    // walks that look only at visible windows (invalidation, painting, hit
    // tests) pass over hidden siblings, however many, at no cost.
    const std::vector<Window*>& visible() const { return visible_; }
    // The same in Z-order, topmost first.
    std::vector<Window*> visible_in_order() const;
    // Whether child a lies above child b.
    bool above(const Window* a, const Window* b) const;
    // The visible children above w, in no particular order: as many steps as
    // there are siblings above it or visible ones, whichever is fewer.
    template <class Visit> void each_visible_above(const Window* w, Visit visit) const;
    // A child's WS_VISIBLE changed (set_style reports it).
    void visibility_changed(Window* w);

private:
    // Children by id: an open-addressing table (linear probing), each slot
    // one id with its number of children and, when only one, that child.
    struct IdSlot {
        HWND handle;
        WORD id = 0;
        WORD count = 0; // 0: the slot is free
    };
    std::size_t slot_of(WORD id) const; // the id's slot, or the free slot where it would go
    void add_id(Window* w);
    void drop_id(Window* w, WORD id);

    Window* first_ = nullptr;
    Window* last_ = nullptr;
    std::size_t size_ = 0;
    std::vector<IdSlot> ids_;
    std::size_t ids_used_ = 0;

    // Keys in Z-order, topmost smallest, with room between them: a child
    // placed between two others takes the key halfway, and only when there is
    // no room left are all keys given out afresh.
    void place_key(Window* w);
    void renumber();
    void unlist_visible(Window* w);
    std::vector<Window*> visible_;
};

// The fields that walks over many windows read (validity, style, the links
// of the tree, the first child) come first, within the record's first 64
// bytes, so that a walk touches one or two cache lines of each window.
struct Window {
    HWND handle;
    bool destroying = false; // DestroyWindow has begun
    bool dead = false;       // the handle is gone; freed when no call is inside it
    DWORD style = 0;
    Window* next_sibling = nullptr; // the sibling below
    Window* prev_sibling = nullptr; // the sibling above
    Window* parent = nullptr;       // the desktop for top-level windows
    WndClass* cls = nullptr;
    DWORD exstyle = 0;
    WORD id = 0;
    static constexpr std::uint32_t kNotVisible = ~0u;
    std::uint32_t visible_slot = kNotVisible; // place in the parent's visible list
    std::uint64_t z_position = 0;             // key in the parent's Z-order, topmost smallest
    ChildList children;
    Window* owner = nullptr; // top-level windows only; set through set_owner
    std::uint32_t owned = 0; // the top-level windows this one owns
    HWND last_active;        // an owner's: it or the popup of its own last active
    bool hidden_by_owner = false; // hidden by ShowOwnedPopups, shown again by it
    HINSTANCE instance;
    WNDPROC proc = nullptr;
    std::string text;
    RECT rect{};                    // window rectangle, parent client coordinates
    RECT client{};                  // client rectangle, parent client coordinates
    RECT normal{};                  // the rectangle to restore from minimised or maximised
    bool restore_maximized = false; // a minimised window that was maximised
    RECT icon_title{};              // screen area of the title under the icon; empty when none
    std::vector<BYTE> extra;
    std::map<int, LONG_PTR> extra_longs; // full values of longs kept in the extra bytes
    struct Prop {
        std::string key;  // the name in lower case, or "#" and the atom
        std::string name; // as given (a text name)
        ATOM atom = 0;    // an atom's name
        HANDLE data;
    };
    std::vector<Prop> props;
    HMENU menu;

    gdi::Region update;          // client coordinates
    bool erase_pending = false;  // WM_ERASEBKGND before the next WM_PAINT
    bool nc_pending = false;     // the frame needs WM_NCPAINT
    bool internal_paint = false; // RedrawWindow's WM_PAINT with nothing invalid
    bool paint_listed = false;   // in UserState::paint_list
    bool caption_active = false; // as the last WM_NCACTIVATE said
    bool flashed = false;        // FlashWindow's inverted caption

    int busy = 0; // window procedure calls in progress

    HDC own_dc; // CS_OWNDC windows keep one DC for their whole life
};

inline ChildList::iterator& ChildList::iterator::operator++() {
    w_ = w_->next_sibling;
    return *this;
}

template <class Visit> void ChildList::each_visible_above(const Window* w, Visit visit) const {
    std::size_t steps = 0;
    const Window* s = w->prev_sibling;
    for (; s && steps <= visible_.size(); s = s->prev_sibling)
        ++steps;
    if (!s) {
        for (s = w->prev_sibling; s; s = s->prev_sibling)
            if (s->style & WS_VISIBLE)
                visit(s);
        return;
    }
    for (const Window* v : visible_)
        if (v->z_position < w->z_position)
            visit(v);
}

struct Timer {
    HWND hwnd;
    UINT id = 0;
    UINT interval = 0;
    DWORD due = 0;
    TIMERPROC proc = nullptr;
    bool system = false; // posts WM_SYSTIMER (the caret's blink)
};

struct Hook {
    std::uint16_t handle = 0;
    int kind = 0;
    HOOKPROC proc = nullptr;
};

struct RawInput {
    // Char: a character typed through the host's keyboard layout.
    enum class Kind : std::uint8_t { Key, Char, MouseMove, MouseButton };
    Kind kind = Kind::Key;
    UINT vk = 0;             // Char: the character
    bool text_apart = false; // Key: its characters come as Char input of their own
    UINT scan = 0;
    bool down = false;
    bool extended = false;
    int button = 0; // 0 left, 1 right, 2 middle
    POINT pt{};
    DWORD time = 0;
};

// A cursor of the application's own: its picture and hot spot.
struct CursorPicture {
    HCURSOR handle;
    gdi::IconImage picture;
    int hot_x = 0;
    int hot_y = 0;
};

struct OpenDc {
    HDC dc;
    Window* window = nullptr;
    bool whole_window = false; // GetWindowDC: the frame included
    bool paint = false;        // from BeginPaint: also clipped to the update region
    gdi::Region paint_clip;    // screen coordinates, BeginPaint only
    // GetDCEx's clipping as asked (DCX_* flags) instead of the window's
    // styles and class, and its region (screen coordinates).
    bool own_clipping = false;
    DWORD dcx = 0;
    gdi::Region dcx_region;
};

struct Caret {
    Window* owner = nullptr;
    POINT pos{};
    int width = 0;
    int height = 0;
    bool grey = false;
    int hide_count = 1; // shown when 0
    bool drawn = false; // XORed onto the screen now
    UINT blink = 500;
};

// The raw event at the front of the queue, cooked into its message. Key state,
// hooks and the event's removal happen only when the message is taken.
struct CookedInput {
    bool valid = false;
    MSG msg{};
};

// Everything USER knows of the running program; resetting the platform
// replaces it with a fresh record (the clock's kind is the program's own).
struct UserState {
    std::vector<std::unique_ptr<WndClass>> classes;
    ATOM next_atom = 0xC000;
    std::map<std::string, UINT> registered_messages;

    Window* desktop = nullptr;
    // The windows given an update region or a frame to paint since they were
    // last found clean: what next_paint_window looks through, however many
    // windows there are.
    std::vector<HWND> paint_list;
    std::vector<std::unique_ptr<Window>> zombies; // destroyed while busy
    std::size_t live_windows = 0;                 // the desktop not counted
    HWND main_window;

    Window* focus = nullptr;
    Window* active = nullptr;
    Window* capture = nullptr;
    bool app_active = false;

    std::deque<MSG> posted;
    std::deque<RawInput> raw;
    CookedInput cooked;
    UINT queue_new = 0;     // QS_* kinds that arrived since the queue was last looked at
    DWORD queue_looked = 0; // when it was (for timers come due)
    bool quit_pending = false;
    int quit_code = 0;
    int send_depth = 0;
    MSG last_msg{};

    // DeferWindowPos's lists by their handle (a global block of KERNEL's):
    // the windows' common parent and the positions in the order given.
    struct DeferList {
        HWND parent;
        std::vector<WINDOWPOS> entries;
    };
    std::map<WORD, DeferList> defer_lists;

    std::vector<Timer> timers;
    UINT next_timer_id = 1;
    std::vector<std::unique_ptr<Hook>> hooks; // newest first

    BYTE key_state[256]{};   // as the retrieved messages left it
    BYTE async_state[256]{}; // as the raw input left it
    BYTE async_pressed[256]{};
    POINT cursor{};
    RECT cursor_clip{};          // ClipCursor's rectangle, screen coordinates
    bool cursor_clipped = false; // the pointer is kept inside cursor_clip
    UINT lone_key = 0; // Alt or F10 when no other key or button went down since
    HCURSOR cursor_shape;
    int cursor_count = 0;

    // Double clicks: the last button press.
    Window* last_click_window = nullptr;
    UINT last_click_msg = 0;
    DWORD last_click_time = 0;
    POINT last_click_pt{};
    bool last_click_valid = false;
    UINT double_click_time = 500;
    int double_click_cx = 4; // the box a second click must fall in
    int double_click_cy = 4;
    bool buttons_swapped = false;

    // SystemParametersInfo's settings (the flags as ints, as it answers them).
    int beep_on = TRUE;
    int mouse_params[3] = {2, 6, 1}; // thresholds and speed
    int keyboard_speed = 31;
    int keyboard_delay = 1;
    int screen_save_timeout = 120; // seconds
    int screen_save_active = FALSE;
    int icon_spacing_x = 75;
    int icon_spacing_y = 75;

    std::vector<OpenDc> dcs;
    Window* update_locked = nullptr; // LockWindowUpdate's window
    Caret caret;
    bool screen_dirty = true; // pixels changed outside GDI (desktop, caret, scrolling)
    unsigned beeps = 0;

    bool virtual_clock = true;
    DWORD clock = 0;
    bool peek_idle_once = false; // PeekMessage reported the idle queue once

    COLORREF sys_colors[21]{};
    std::vector<HBRUSH> sys_brushes;
    std::vector<HCURSOR> system_cursors;

    // What the layers above installed in the frame code (again at every start).
    MenuBarHooks menu_hooks;
    ScrollBarHooks scroll_hooks;
    FramePainter frame_painter = nullptr;
    // Cursors from the application's resources, by module and name.
    std::map<std::pair<WORD, std::string>, std::unique_ptr<CursorPicture>> loaded_cursors;

    // The last key message made of a key whose characters the host types
    // apart (as Text input): TranslateMessage makes no printable character of it.
    MSG host_text_key{};
};

extern UserState* g_state;
// The state made, and USER started, on first use.
UserState& make_state();
// Inline: nearly every call of the window system asks for it.
inline UserState& state() {
    return g_state && g_state->desktop ? *g_state : make_state();
}

// --- window.cpp ---
// A change of a window's WS_VISIBLE goes through here, so that its parent
// keeps its list of visible children.
// Gives a top-level window its owner (null: none), keeping the owners' counts.
void set_owner(Window* w, Window* owner);
// Class names compare without regard to letter case.
bool same_name(const std::string& a, LPCSTR b);
// A window taken out of its parent's list of children, and put back among its
// siblings: right behind `after`, at the bottom, or at the top (below the
// topmost windows unless it is one).
void unlink(Window* w);
void link(Window* w, Window* after, bool bottom);

// The extra bytes of a class or a window, read and written in the classic
// little-endian layout; a long keeps its full value in a side table.
bool extra_in_range(const std::vector<BYTE>& extra, int offset, int size);
WORD read_word(const std::vector<BYTE>& b, int offset);
void write_word(std::vector<BYTE>& b, int offset, WORD v);
LONG_PTR get_extra_long(const std::vector<BYTE>& b, const std::map<int, LONG_PTR>& full,
                        int offset);
LONG_PTR set_extra_long(std::vector<BYTE>& b, std::map<int, LONG_PTR>& full, int offset,
                        LONG_PTR value);
void set_style(Window* w, DWORD style);
Window* window_from(HWND hwnd); // a live window, else null
inline HWND handle_of(const Window* w) {
    return w ? w->handle : HWND();
} // null: 0
Window* window_or_desktop(HWND hwnd); // null means the desktop
bool is_top_level(const Window* w);
Window* top_level_of(Window* w);
bool is_descendant(const Window* w, const Window* ancestor); // w == ancestor counts
// The window's client origin and rectangle in screen coordinates.
POINT client_origin(const Window* w);
RECT screen_rect(const Window* w);
RECT screen_client(const Window* w);
bool really_visible(const Window* w);
Window* window_at(POINT screen, bool skip_disabled);
// Where a point goes on from a child that answered HTTRANSPARENT: the window
// at it among the siblings below, else the parent.
Window* window_below_at(Window* w, POINT screen, bool skip_disabled);
void destroy_all_windows();
void free_zombie(Window* w);

// --- message.cpp ---
LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT call_proc(WNDPROC proc, Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD now();
void kill_window_timers(Window* w);
void trace_message(const char* how, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT call_keyboard_hooks(WPARAM vk, LPARAM flags);
std::size_t live_hooks();

// --- input.cpp ---
void forget_window_input(Window* w); // focus, capture, activation, clicks
// WA_ACTIVE or WA_CLICKACTIVE; never a disabled window, nor a hidden one
// unless `hidden_too` (SetFocus into a window not shown yet).
void activate(Window* w, int how, bool hidden_too = false);
// Neither the window nor any ancestor is disabled: it may get input and the focus.
bool takes_input(const Window* w);
void activate_next(Window* leaving);
// Turns one raw event into the message it makes (sending WM_NCHITTEST on the
// way); false when it makes none (a click on a disabled window, nowhere).
bool cook_raw_input(const RawInput& raw, MSG& out);
// The message is taken from the queue: key state, keyboard hooks, mouse
// activation. False when it is discarded (a hook consumed the key).
bool finish_raw_input(const RawInput& raw, MSG& msg);

// --- paint.cpp ---
// Marks a screen area for repainting in every visible window it touches
// (the desktop included), except top-level windows above `below_of`.
void invalidate_screen(const gdi::Region& area, const Window* below_of);
void invalidate_window(Window* w, bool frame, bool erase);
void invalidate_client(Window* w, const gdi::Region& client_area, bool erase, bool children);
void refresh_dc_clips();
// Frees the window's DCs and lifts LockWindowUpdate's lock from it (it is going).
void release_window_dcs(Window* w);
// The window that WM_PAINT is due for next (parents first), painting the
// desktop and sending WM_NCPAINT on the way; null when nothing is left.
Window* next_paint_window();
// Puts a window given an update region or a frame to paint (nc_pending) on
// the list next_paint_window looks through.
void list_for_paint(Window* w);
// Whether a window is due a WM_PAINT (GetQueueStatus's QS_PAINT).
bool paint_due();
// Sets nc_pending and lists the window.
void frame_needs_paint(Window* w);
// Visible part of a window in screen coordinates (its frame included or not).
gdi::Region visible_region(const Window* w, bool whole_window);
void caret_blink();
// True once after the screen changed outside GDI's drawing (desktop, caret, scrolling).
bool take_screen_dirty();
void caret_window_gone(Window* w);
// Frees the DCs still handed out (platform reset).
void reset_paint();

// --- nonclient.cpp ---
void calc_client(Window* w); // WM_NCCALCSIZE for the current window rectangle
LRESULT nc_default(Window* w, UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);

// --- icon_title.cpp ---
// The font of the titles under icons.
LOGFONT icon_title_logfont();
// Lays out the title under a minimised top-level window's icon again and has
// the desktop repaint where it was and is: when it moved, or always with
// `repaint` (its text or highlight changed).
void place_icon_title(Window* w, bool repaint);
void paint_icon_titles();            // over the desktop's background, under every window
Window* icon_title_at(POINT screen); // the minimised window whose title holds the point

// --- sysparams.cpp ---
void reset_sys_colors();
HBRUSH sys_brush(int index);
HBRUSH sys_brush_of(COLORREF color); // the kept brush of a system colour, or none
HBRUSH class_brush(const WndClass* cls);

} // namespace corvane::user
