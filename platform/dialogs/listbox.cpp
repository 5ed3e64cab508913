// The Listbox class: a list of strings with one selection (or several with
// LBS_MULTIPLESEL), scrolled by its window scroll bar.
//
// Sections:
//   1. State, items and sorting
//   2. Geometry, scrolling and the scroll bar
//   3. Painting
//   4. Selection by keyboard and mouse
//   5. The window procedure
//
// A combo box's drop-down list runs on the same procedure and tells the combo
// box, not its owner, of its changes.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "control_base.h"
#include "control_common.h"
#include "corvane/dialogs/control_look.h"
#include "dirlist.h"
#include "listbox.h"
#include "windows.h"

namespace corvane::user {

namespace {

// ---------------------------------------------------------------------------
// 1. State, items and sorting
// ---------------------------------------------------------------------------

constexpr int kTextMargin = 2;

// One row of the list. `data` is a value the list stores and hands back without reading it.
// `selected` counts only in a multiple-selection list, while a single-selection list goes by
// ListData::cur.
struct Item {
    std::string text;
    DWORD data = 0;
    bool selected = false;
};

// The state of one list window. `cur` and `caret` are indices into `items` or -1 for none, so
// whatever adds or removes items must shift them too. `top` is the first visible row, and set_top
// keeps it between 0 and max_top.
struct ListData {
    std::vector<Item> items;
    int cur = -1;   // the selection of a single-selection list
    int caret = -1; // the item with the focus rectangle
    int top = 0;
    HFONT font;
    // A divisor in page_size, index_at and fit_integral_height, so it must be above 0 before any
    // of them runs. create_list sets it first, and LB_SETITEMHEIGHT refuses 0.
    int item_height = 0;
    bool focused = false;
    bool mouse_down = false;
    // While false, changes still update the items and indices, but invalidation and scroll bar
    // updates are held back until WM_SETREDRAW turns it on again.
    bool redraw = true;
    bool wants_bar = false; // made with WS_VSCROLL: the bar comes and goes with the items
    HWND combo;             // the combo box whose drop-down list this is
};

// Finds the state by window. Code that has sent a message compares g_lists.get(hwnd) with its own
// ListData to learn whether the list outlived the call.
ControlTable<ListData> g_lists;

LONG style_of(HWND hwnd) {
    return static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE));
}

// Both styles get the same treatment: a click or Space toggles an item, and plain movement shifts
// only the caret.
bool multi(HWND hwnd) {
    return style_of(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

int count(const ListData& l) {
    return static_cast<int>(l.items.size());
}

bool index_ok(const ListData& l, int i) {
    return i >= 0 && i < count(l);
}

// Where a new string goes in a sorted list: after every item not greater than it.
int sorted_position(const ListData& l, const char* text) {
    // upper_bound relies on the items already being in lstrcmpi order. With "a", "b", "b", "c", a
    // new "b" lands at 3, after its equals, so equal strings stay in the order they were added.
    const auto it =
        std::upper_bound(l.items.begin(), l.items.end(), text, [](const char* t, const Item& item) {
            return lstrcmpi(t, item.text.c_str()) < 0;
        });
    return static_cast<int>(it - l.items.begin());
}

// An empty prefix matches any string, and a prefix longer than the string matches none. The casts
// to unsigned char are needed because tolower is undefined for negative values other than EOF.
bool starts_with_nocase(const std::string& s, const char* prefix) {
    for (std::size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) !=
                                 std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// From the item after `start` round to `start` itself; -1 when none matches.
int find_string(const ListData& l, int start, const char* text, bool exact) {
    const int n = count(l);
    if (n == 0 || !text) {
        return LB_ERR;
    }
    // A start of -1 or beyond the end becomes the last item, so that the first step looks at item
    // 0. With 4 items and a start of 1 the loop looks at 2, 3, 0 and then 1.
    if (start < 0 || start >= n) {
        start = n - 1;
    }
    for (int step = 1; step <= n; ++step) {
        const int i = (start + step) % n;
        const bool hit = exact ? lstrcmpi(l.items[i].text.c_str(), text) == 0
                               : starts_with_nocase(l.items[i].text, text);
        if (hit) {
            return i;
        }
    }
    return LB_ERR;
}

// ---------------------------------------------------------------------------
// 2. Geometry, scrolling and the scroll bar
// ---------------------------------------------------------------------------

int measure_item_height(HWND hwnd, HFONT font) {
    return line_height(WindowDC(hwnd, font_or_system(font)).dc());
}

// Whole rows that fit: a client height of 50 with rows of 16 gives 3. A list lower than one row
// still counts as 1, so paging and ensure_visible have a usable page.
int page_size(HWND hwnd, const ListData& l) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, static_cast<int>((r.bottom - r.top) / l.item_height));
}

// The highest `top` that still fills the page: 10 items with a page of 4 give 6. It is 0 when
// everything fits, which update_scroll_bar takes as no need to scroll.
int max_top(HWND hwnd, const ListData& l) {
    return std::max(0, count(l) - page_size(hwnd, l));
}

void update_scroll_bar(HWND hwnd, const ListData& l) {
    const LONG style = style_of(hwnd);
    // With redraw off the bar may go stale. WM_SETREDRAW brings it up to date through changed and
    // set_top.
    if (!l.wants_bar || !l.redraw) {
        return;
    }
    const int top_max = max_top(hwnd, l);
    if (top_max == 0) {
        if (style & LBS_DISABLENOSCROLL) {
            ShowScrollBar(hwnd, SB_VERT, TRUE);
            // The range is 0 to 1 because an equal minimum and maximum would hide the bar, and
            // LBS_DISABLENOSCROLL wants it shown but disabled.
            SetScrollRange(hwnd, SB_VERT, 0, 1, FALSE);
            SetScrollPos(hwnd, SB_VERT, 0, FALSE);
            EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH);
        } else {
            ShowScrollBar(hwnd, SB_VERT, FALSE);
        }
        return;
    }
    ShowScrollBar(hwnd, SB_VERT, TRUE);
    EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH);
    SetScrollRange(hwnd, SB_VERT, 0, top_max, FALSE);
    SetScrollPos(hwnd, SB_VERT, l.top, TRUE);
}

// Scroll position changes come through here, so callers may pass values out of range and leave the
// limits to the clamp. `top` is stored before the bar is touched, so a WM_SIZE caused by the bar
// appearing finds the new position.
void set_top(HWND hwnd, ListData& l, int top) {
    top = std::clamp(top, 0, max_top(hwnd, l));
    if (top != l.top) {
        l.top = top;
        if (l.redraw) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
    }
    // Runs even when `top` stayed the same, since the item count or the page size may have changed
    // the bar's range.
    update_scroll_bar(hwnd, l);
}

// Scrolls by the least that brings the row into view. With `top` 2 and a page of 4, index 7 gives
// a `top` of 4, so rows 4 to 7 show. Index -1, no selection, leaves the position alone.
void ensure_visible(HWND hwnd, ListData& l, int index) {
    if (index < 0) {
        return;
    }
    const int page = page_size(hwnd, l);
    if (index < l.top) {
        set_top(hwnd, l, index);
    } else if (index >= l.top + page) {
        set_top(hwnd, l, index - page + 1);
    }
}

// Client coordinates, over the full client width. With `top` 3 and rows of 16, index 5 spans 32 to
// 48, while index 1 starts at -32, above the visible part.
RECT item_rect(HWND hwnd, const ListData& l, int index) {
    RECT r;
    GetClientRect(hwnd, &r);
    r.top = (index - l.top) * l.item_height;
    r.bottom = r.top + l.item_height;
    return r;
}

// Row 0 of an empty list holds its focus rectangle.
void invalidate_item(HWND hwnd, const ListData& l, int index) {
    // The range check lets callers pass -1 for a missing caret or selection.
    if (index >= 0 && (index < count(l) || index == 0) && l.redraw) {
        const RECT r = item_rect(hwnd, l, index);
        InvalidateRect(hwnd, &r, TRUE);
    }
}

// Without LBS_NOINTEGRALHEIGHT the list shows whole items only: it is made
// shorter so that its client height is a multiple of the item height.
void fit_integral_height(HWND hwnd, const ListData& l) {
    if (style_of(hwnd) & LBS_NOINTEGRALHEIGHT) {
        return;
    }
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    const int extra = (client.bottom - client.top) % l.item_height;
    // A client height of 100 with rows of 16 leaves 4 over, which is taken off the window's height
    // so that the frame keeps its size. A list no taller than one row is left alone, or it would
    // shrink to nothing.
    if (extra != 0 && client.bottom - client.top > l.item_height) {
        SetWindowPos(hwnd, HWND(), 0, 0, window.right - window.left,
                     window.bottom - window.top - extra,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------------------
// 3. Painting
// ---------------------------------------------------------------------------

void paint(HWND hwnd, HDC dc, const ListData& l) {
    RECT client;
    GetClientRect(hwnd, &client);
    // This has to come before the text colour is read below, because WM_CTLCOLOR handling may set
    // the DC's colours as well as choose the brush.
    HBRUSH ground = control_ctlcolor(hwnd, dc, CTLCOLOR_LISTBOX);
    FillRect(dc, &client, ground);
    const SelectScope font(dc, font_or_system(l.font));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(hwnd);
    const COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const bool is_multi = multi(hwnd);
    for (int i = l.top; i < count(l); ++i) {
        const RECT r = item_rect(hwnd, l, i);
        // Tests the top of the row, so a last row that is only partly visible is still painted.
        if (r.top >= client.bottom) {
            break;
        }
        const Item& item = l.items[i];
        // The two kinds of list keep their selection in different places: a flag in each item, or
        // the single index `cur`.
        const bool selected = is_multi ? item.selected : i == l.cur;
        if (selected) {
            FillRect(dc, &r, sys_color_brush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, text);
        }
        TextOut(dc, r.left + kTextMargin, r.top, item.text.data(),
                static_cast<int>(item.text.size()));
        if (l.focused && i == l.caret) {
            DrawFocusRect(dc, &r);
        }
    }
    if (l.focused && count(l) == 0) {
        RECT r = item_rect(hwnd, l, 0);
        DrawFocusRect(dc, &r);
    }
    SetTextColor(dc, text);
    SetBkMode(dc, old_mode);
}

// ---------------------------------------------------------------------------
// 4. Selection by keyboard and mouse
// ---------------------------------------------------------------------------

void notify(HWND hwnd, int code) {
    const ListData* l = g_lists.get(hwnd);
    if (l && l->combo) {
        SendMessage(l->combo, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                    MAKELPARAM(hwnd.value(), static_cast<WORD>(code)));
    } else if (style_of(hwnd) & LBS_NOTIFY) {
        notify_parent(hwnd, code);
    }
}

// Moves the selection (and the caret) to `index`; answers whether it changed.
bool select(HWND hwnd, ListData& l, int index) {
    // -1 is allowed and clears the selection. For an empty list both bounds are -1, so any index
    // becomes -1.
    index = std::clamp(index, -1, count(l) - 1);
    const int old_caret = l.caret;
    l.caret = index;
    invalidate_item(hwnd, l, old_caret);
    // In a multiple-selection list only the caret moves. The false answer means that callers send
    // no LBN_SELCHANGE for it, so those that toggle an item must notify by themselves.
    if (multi(hwnd)) {
        invalidate_item(hwnd, l, index);
        ensure_visible(hwnd, l, index);
        return false;
    }
    // Choosing the current item again changes nothing but still scrolls it into view. This
    // function never notifies: user input does so after a true answer, and LB_SETCURSEL stays
    // silent.
    if (index == l.cur) {
        ensure_visible(hwnd, l, index);
        return false;
    }
    invalidate_item(hwnd, l, l.cur);
    l.cur = index;
    invalidate_item(hwnd, l, index);
    ensure_visible(hwnd, l, index);
    return true;
}

void toggle(HWND hwnd, ListData& l, int index) {
    if (index >= 0 && index < count(l)) {
        l.items[index].selected = !l.items[index].selected;
        invalidate_item(hwnd, l, index);
    }
}

void key_down(HWND hwnd, ListData& l, WPARAM vk) {
    const int n = count(l);
    if (n == 0) {
        return;
    }
    // Movement starts from the caret, or from the selection when there is no caret, or from -1
    // when there is neither. From -1, Down gives item 0.
    const int at = l.caret < 0 ? (l.cur < 0 ? -1 : l.cur) : l.caret;
    const int page = page_size(hwnd, l);
    int to = at;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        to = at <= 0 ? 0 : at - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = at + 1;
        break;
    case VK_PRIOR:
        // Moves by one row less than a page so that one row stays in view as context: with a page
        // of 5, item 12 goes to 8. A negative result is caught by the clamp below.
        to = at - (page - 1);
        break;
    case VK_NEXT:
        to = (at < 0 ? 0 : at) + (page - 1);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = n - 1;
        break;
    case VK_SPACE:
        // Space toggles the caret's item without moving. In a single-selection list it does
        // nothing.
        if (multi(hwnd)) {
            toggle(hwnd, l, at);
            notify(hwnd, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    // Brings overshoots back into the list, such as Down on the last item, which gives n. It needs
    // n above 0, which the early return ensures.
    to = std::clamp(to, 0, n - 1);
    if (select(hwnd, l, to)) {
        notify(hwnd, LBN_SELCHANGE);
    }
}

// Jumps to the next item that starts with the character. The search begins after the caret, so
// repeated presses go round the matches: with "bat", "bee", "cat" and the caret on "bat", one "b"
// gives "bee" and the next "bat" again.
void char_typed(HWND hwnd, ListData& l, char c) {
    const char prefix[2] = {c, '\0'};
    const int found = find_string(l, l.caret < 0 ? l.cur : l.caret, prefix, false);
    if (found != LB_ERR && select(hwnd, l, found)) {
        notify(hwnd, LBN_SELCHANGE);
    }
}

int index_at(HWND hwnd, const ListData& l, POINT pt) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The inner max keeps the upper bound from falling below 0 in a client area of no height,
    // since std::clamp requires ordered bounds.
    int y = std::clamp<int>(pt.y, 0, std::max<int>(0, client.bottom - 1));
    const int index = l.top + y / l.item_height;
    // With `top` 4 and rows of 16, y 40 gives 4 + 2 = 6. A point below the last item answers the
    // last item, and an empty list gives -1, which callers must check.
    return std::min(index, count(l) - 1);
}

// A drag above or below the list scrolls it one item a move.
int drag_index(HWND hwnd, ListData& l, POINT pt) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The list scrolls first and the point is looked up afterwards. As index_at clamps the point
    // to the client area, the drag then selects a row at the edge it left.
    if (pt.y < 0 && l.top > 0) {
        set_top(hwnd, l, l.top - 1);
    } else if (pt.y >= client.bottom && l.top < max_top(hwnd, l)) {
        set_top(hwnd, l, l.top + 1);
    }
    return index_at(hwnd, l, pt);
}

// Steps may run past either end because set_top clamps them. `pos` matters only for the two thumb
// codes.
void on_vscroll(HWND hwnd, ListData& l, WPARAM code, int pos) {
    const int page = page_size(hwnd, l);
    switch (code) {
    case SB_LINEUP:
        set_top(hwnd, l, l.top - 1);
        break;
    case SB_LINEDOWN:
        set_top(hwnd, l, l.top + 1);
        break;
    case SB_PAGEUP:
        set_top(hwnd, l, l.top - page);
        break;
    case SB_PAGEDOWN:
        set_top(hwnd, l, l.top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        set_top(hwnd, l, pos);
        break;
    case SB_TOP:
        set_top(hwnd, l, 0);
        break;
    case SB_BOTTOM:
        set_top(hwnd, l, max_top(hwnd, l));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// 5. The window procedure
// ---------------------------------------------------------------------------

void changed(HWND hwnd, ListData& l) {
    if (l.redraw) {
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    set_top(hwnd, l, l.top);
}

int insert(HWND hwnd, ListData& l, int index, const char* text) {
    if (!text) {
        text = "";
    }
    // An index out of range, such as the -1 that unsorted adds pass, appends the item.
    if (index < 0 || index > count(l)) {
        index = count(l);
    }
    l.items.insert(l.items.begin() + index, Item{text, 0, false});
    // Keeps the selection on the same item when that item moves down: with `cur` 2, an insertion
    // at 1 makes it 3. A `cur` of -1 is never raised, since `index` is at least 0 here. The caret
    // follows the same rule.
    if (l.cur >= index) {
        ++l.cur;
    }
    if (l.caret >= index) {
        ++l.caret;
    }
    changed(hwnd, l);
    return index;
}

// Adds the entries that match a path, with folders shown in square brackets. It answers the index
// where the last one went, which in a sorted list need not be the end, or LB_ERR when nothing was
// added.
int dir(HWND hwnd, ListData& l, UINT attrs, const char* wildcard_path) {
    std::string path = wildcard_path ? wildcard_path : "*.*";
    std::string folder, pattern = path;
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        folder = path.substr(0, slash + 1);
        pattern = path.substr(slash + 1);
    }
    if (pattern.empty()) {
        pattern = "*.*";
    }
    // DDL_DIRECTORY adds folders to the files, and DDL_EXCLUSIVE leaves the files out.
    const bool folders = attrs & DDL_DIRECTORY;
    const bool files = !(attrs & DDL_EXCLUSIVE);
    int last = LB_ERR;
    for (const FolderEntry& e : list_folder(folder, pattern, files, folders, attrs & DDL_HIDDEN)) {
        const std::string text = e.is_folder ? "[" + e.name + "]" : e.name;
        last = (style_of(hwnd) & LBS_SORT)
                   ? insert(hwnd, l, sorted_position(l, text.c_str()), text.c_str())
                   : insert(hwnd, l, -1, text.c_str());
    }
    return last;
}

// With LBS_WANTKEYBOARDINPUT the owner sees each key first (WM_VKEYTOITEM or
// WM_CHARTOITEM): -2 means it dealt with the key, 0 or more selects that item,
// -1 leaves the key to the list. True when the list has nothing left to do,
// as when the owner destroyed it.
bool owner_took_key(HWND hwnd, ListData& l, UINT msg, WPARAM key) {
    if (!(style_of(hwnd) & LBS_WANTKEYBOARDINPUT)) {
        return false;
    }
    const LRESULT r = SendMessage(GetParent(hwnd), msg, key,
                                  MAKELPARAM(hwnd.value(), static_cast<WORD>(l.caret)));
    // The lookup must come before any use of `l`, since the owner may have destroyed the list
    // during SendMessage and left the reference dangling.
    if (g_lists.get(hwnd) != &l || r == -2) {
        return true;
    }
    if (r < 0) {
        return false;
    }
    // An answer beyond the last item is clamped by select, so 50 in a list of 10 chooses item 9.
    if (select(hwnd, l, static_cast<int>(r))) {
        notify(hwnd, LBN_SELCHANGE);
    }
    return true;
}

// The LB_ messages of the selection, the caret and the scroll position.
LRESULT listbox_selection_message(HWND hwnd, ListData& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case LB_GETCURSEL:
        // A multiple-selection list has no single current item, so it answers its caret.
        return multi(hwnd) ? l.caret : l.cur;
    case LB_SETCURSEL: {
        // The cast to SHORT turns the 16-bit value 0xFFFF back into -1. The other messages that
        // take an index in wParam do the same.
        const int i = static_cast<SHORT>(wParam);
        if (multi(hwnd)) {
            return LB_ERR;
        }
        // An invalid index, -1 included, clears the selection, and the answer is then LB_ERR even
        // though the clearing took place.
        select(hwnd, l, index_ok(l, i) ? i : -1);
        return index_ok(l, i) ? i : LB_ERR;
    }
    case LB_SELECTSTRING: {
        const int i = find_string(l, static_cast<SHORT>(wParam),
                                  reinterpret_cast<const char*>(lParam), false);
        // In a multiple-selection list the match is only reported, not selected.
        if (i != LB_ERR && !multi(hwnd)) {
            select(hwnd, l, i);
        }
        return i;
    }
    case LB_GETTOPINDEX:
        return l.top;
    case LB_SETTOPINDEX: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i)) {
            return LB_ERR;
        }
        // Succeeds for any valid index, though set_top may stop earlier: with 10 items and a page
        // of 4, asking for 8 gives a `top` of 6.
        set_top(hwnd, l, i);
        return LB_OKAY;
    }
    case LB_SETSEL: {
        // Here the index is in lParam and the new state in wParam. An index of -1 sets every item.
        const int i = static_cast<SHORT>(LOWORD(lParam));
        if (!multi(hwnd) || (i != -1 && !index_ok(l, i))) {
            return LB_ERR;
        }
        for (int k = 0; k < count(l); ++k) {
            if (i == -1 || k == i) {
                l.items[k].selected = wParam != 0;
                invalidate_item(hwnd, l, k);
            }
        }
        return LB_OKAY;
    }
    case LB_GETSEL: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i)) {
            return LB_ERR;
        }
        return multi(hwnd) ? l.items[i].selected : i == l.cur;
    }
    case LB_GETSELCOUNT:
        if (!multi(hwnd)) {
            return LB_ERR;
        }
        return std::count_if(l.items.begin(), l.items.end(),
                             [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!multi(hwnd)) {
            return LB_ERR;
        }
        auto* out = reinterpret_cast<int*>(lParam);
        if (!out) {
            return LB_ERR;
        }
        int n = 0;
        // wParam is the room in the caller's array, counted in ints, so the copying stops there
        // even if more items are selected.
        for (int k = 0; k < count(l) && n < wParam; ++k) {
            if (l.items[k].selected) {
                out[n++] = k;
            }
        }
        return n;
    }
    case LB_GETCARETINDEX:
        return l.caret;
    case LB_SETCARETINDEX: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i)) {
            return LB_ERR;
        }
        // Moves the caret alone, unlike select, so `cur` of a single-selection list stays where it
        // was. Both the old and the new row need repainting.
        invalidate_item(hwnd, l, l.caret);
        l.caret = i;
        invalidate_item(hwnd, l, i);
        ensure_visible(hwnd, l, i);
        return LB_OKAY;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The LB_ messages of the items: adding, deleting, finding, their texts, data and rectangles.
LRESULT listbox_items_message(HWND hwnd, ListData& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case LB_ADDSTRING: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        const int at = (style_of(hwnd) & LBS_SORT) ? sorted_position(l, text ? text : "") : -1;
        return insert(hwnd, l, at, text);
    }
    case LB_INSERTSTRING:
        // Puts the text where the caller asks, even in a list with LBS_SORT.
        return insert(hwnd, l, static_cast<SHORT>(wParam), reinterpret_cast<const char*>(lParam));
    case LB_DELETESTRING: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i)) {
            return LB_ERR;
        }
        l.items.erase(l.items.begin() + i);
        // Deleting the selected item leaves no selection, and deleting one above it moves the
        // index up: with `cur` 4, removing item 2 gives 3. The caret is treated likewise, and no
        // notification is sent.
        for (int* p : {&l.cur, &l.caret}) {
            if (*p == i) {
                *p = -1;
            } else if (*p > i) {
                --*p;
            }
        }
        changed(hwnd, l);
        return count(l);
    }
    case LB_RESETCONTENT:
        l.items.clear();
        l.cur = l.caret = -1;
        l.top = 0;
        changed(hwnd, l);
        return 0;
    case LB_GETCOUNT:
        return count(l);
    case LB_GETTEXT: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i) || !lParam) {
            return LB_ERR;
        }
        const std::string& t = l.items[i].text;
        auto* out = reinterpret_cast<char*>(lParam);
        // copy adds no terminator, hence the next line. The caller's buffer must hold the length
        // from LB_GETTEXTLEN plus one byte.
        t.copy(out, t.size());
        out[t.size()] = '\0';
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
        const int i = static_cast<SHORT>(wParam);
        return index_ok(l, i) ? static_cast<LRESULT>(l.items[i].text.size()) : LB_ERR;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find_string(l, static_cast<SHORT>(wParam), reinterpret_cast<const char*>(lParam),
                           msg == LB_FINDSTRINGEXACT);
    case LB_GETITEMDATA: {
        const int i = static_cast<SHORT>(wParam);
        return index_ok(l, i) ? static_cast<LRESULT>(l.items[i].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i)) {
            return LB_ERR;
        }
        l.items[i].data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    }
    case LB_GETITEMRECT: {
        const int i = static_cast<SHORT>(wParam);
        if (!index_ok(l, i) || !lParam) {
            return LB_ERR;
        }
        *reinterpret_cast<RECT*>(lParam) = item_rect(hwnd, l, i);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return l.item_height;
    case LB_SETITEMHEIGHT:
        // Zero would break the divisions by the row height. The height applies to the whole list
        // and lasts until the next font change, which measures it anew.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) {
            return LB_ERR;
        }
        l.item_height = LOWORD(lParam);
        changed(hwnd, l);
        return LB_OKAY;
    case LB_DIR:
        return dir(hwnd, l, wParam, reinterpret_cast<const char*>(lParam));
    default:
        break;
    }
    // The handlers form a chain: listbox_message tries first, then this one, then the selection
    // messages, which pass what is left to DefWindowProc.
    return listbox_selection_message(hwnd, l, msg, wParam, lParam);
}

LRESULT listbox_message(HWND hwnd, ListData& l, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Needs the row height from create_list. The fitting comes before the bar because it can
        // change how many rows fit.
        fit_integral_height(hwnd, l);
        update_scroll_bar(hwnd, l);
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave arrow keys and characters to the list instead of using
        // them to move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE:
        set_top(hwnd, l, l.top);
        return 0;
    case WM_SETREDRAW:
        l.redraw = wParam != 0;
        // Turning redraw on repaints the whole list and updates the bar, making up for what was
        // held back meanwhile.
        if (l.redraw) {
            changed(hwnd, l);
        }
        return 0;
    case WM_SETFOCUS:
        l.focused = true;
        if (l.caret < 0) {
            l.caret = l.cur;
        }
        // max turns a caret of -1 into row 0, where an empty list shows its focus rectangle.
        invalidate_item(hwnd, l, std::max(0, l.caret));
        notify(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        l.focused = false;
        invalidate_item(hwnd, l, std::max(0, l.caret));
        // Losing the focus during a drag ends it, so later mouse moves no longer change the
        // selection.
        if (l.mouse_down) {
            l.mouse_down = false;
            ReleaseCapture();
        }
        notify(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        if (owner_took_key(hwnd, l, WM_VKEYTOITEM, wParam)) {
            return 0;
        }
        key_down(hwnd, l, wParam);
        return 0;
    case WM_CHAR:
        if (owner_took_key(hwnd, l, WM_CHARTOITEM, wParam)) {
            return 0;
        }
        // Leaves out Space, which key_down handles as the toggle key, and control characters. The
        // unsigned cast lets characters from 0x80 up through.
        if (static_cast<unsigned char>(wParam) > ' ') {
            char_typed(hwnd, l, static_cast<char>(wParam));
        }
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
            // SetFocus sends focus messages, and their LBN_SETFOCUS may lead the owner to destroy
            // the list, so `l` must be checked before it is used again.
            if (g_lists.get(hwnd) != &l) {
                return 0;
            }
        }
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const int i = index_at(hwnd, l, pt);
        if (i < 0) {
            return 0;
        }
        if (multi(hwnd)) {
            // select reports no change in a multiple-selection list, so the notification here does
            // not depend on it. select is still needed to move the caret to the clicked row.
            toggle(hwnd, l, i);
            select(hwnd, l, i);
            notify(hwnd, LBN_SELCHANGE);
            return 0;
        }
        // The capture keeps mouse moves coming when the pointer leaves the list, which drag_index
        // needs for scrolling. The drag state is set before notify because the list may be gone
        // afterwards.
        SetCapture(hwnd);
        l.mouse_down = true;
        if (select(hwnd, l, i)) {
            notify(hwnd, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (l.mouse_down) {
            // The SHORT casts keep the sign, since captured moves above or left of the client area
            // have negative coordinates.
            const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            const int i = drag_index(hwnd, l, pt);
            if (i >= 0 && select(hwnd, l, i)) {
                notify(hwnd, LBN_SELCHANGE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (l.mouse_down) {
            l.mouse_down = false;
            ReleaseCapture();
        }
        return 0;
    // The second press of a double click comes here instead of as WM_LBUTTONDOWN. It selects the
    // row if needed but toggles nothing, then reports LBN_DBLCLK.
    case WM_LBUTTONDBLCLK: {
        const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        const int i = index_at(hwnd, l, pt);
        if (i >= 0) {
            if (select(hwnd, l, i)) {
                notify(hwnd, LBN_SELCHANGE);
                // The owner may have destroyed the list while handling LBN_SELCHANGE, in which
                // case there is no double click to report.
                if (g_lists.get(hwnd) != &l) {
                    return 0;
                }
            }
            notify(hwnd, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_VSCROLL:
        on_vscroll(hwnd, l, wParam, static_cast<SHORT>(LOWORD(lParam)));
        return 0;
    default:
        break;
    }
    return listbox_items_message(hwnd, l, msg, wParam, lParam);
}

void create_list(HWND hwnd, ListData& l, const CREATESTRUCT&) {
    l.item_height = measure_item_height(hwnd, HFONT());
    l.redraw = !(style_of(hwnd) & LBS_NOREDRAW);
    // Remembered from creation because hiding the bar with ShowScrollBar also takes WS_VSCROLL off
    // the window, so the style cannot tell later whether a bar was wanted.
    l.wants_bar = style_of(hwnd) & WS_VSCROLL;
}

void list_font_changed(HWND hwnd, ListData& l) {
    // The new height must be in place first, as both the fitting and the scroll limits are worked
    // out from it.
    l.item_height = measure_item_height(hwnd, l.font);
    fit_integral_height(hwnd, l);
    set_top(hwnd, l, l.top);
}

// What the shared control code needs to run this class. CS_DBLCLKS is required for
// WM_LBUTTONDBLCLK to arrive at all.
constexpr ControlClass<ListData> kListBox{.create = create_list,
                                          .font_changed = list_font_changed,
                                          .paint = paint,
                                          .message = listbox_message,
                                          .field_border = true,
                                          .class_name = "Listbox",
                                          .class_style = CS_DBLCLKS | CS_GLOBALCLASS};

} // namespace

LRESULT CALLBACK listbox_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return control_window_proc<g_lists, kListBox>(hwnd, msg, wParam, lParam);
}

// From this call on, notify sends the list's changes to `combo`. It does nothing for a window that
// has no list state.
void listbox_attach_combo(HWND list, HWND combo) {
    if (ListData* l = g_lists.get(list)) {
        l->combo = combo;
    }
}

void register_listbox_class() {
    register_control<g_lists, kListBox>();
}

// Answers copies of the texts in list order. `selected` may be null, and it receives the caret for
// a multiple-selection list. For a window without list state the result is empty and `selected` is
// left untouched.
std::vector<std::string> listbox_items(HWND hwnd, int* selected) {
    std::vector<std::string> out;
    if (const ListData* l = g_lists.get(hwnd)) {
        for (const Item& item : l->items) {
            out.push_back(item.text);
        }
        if (selected) {
            *selected = multi(hwnd) ? l->caret : l->cur;
        }
    }
    return out;
}

} // namespace corvane::user
