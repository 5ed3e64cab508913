// Menus: menu objects, the menu bar, popup menu windows and the modal loop
// that tracks a menu (the classic API that makes and changes menus is in
// menu_api.cpp).
//
// Sections:
//   1. Menu objects and item lookup
//   2. Layout and painting (the bar, popups)
//   3. The popup window class "#32768"
//   4. Tracking: the menu loop (mouse and keyboard)
//   5. The frame's hooks, the system menu, TrackPopupMenu
//   6. Choosing an item by its path
//
// While a menu is tracked its owner holds the mouse capture and the loop reads
// every message itself: mouse and keys drive the menu, everything else is
// dispatched. A chosen item posts WM_COMMAND (WM_SYSCOMMAND for the system
// menu) to the owner once the menu has closed.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvane/dialogs/control_look.h"
#include "corvane/dialogs/menu_path.h"
#include "corvane/kernel/handles.h"
#include "corvane/user/draw_scope.h"
#include "corvane/user/draw_util.h"
#include "corvane/user/input.h"
#include "corvane/user/menu_bar.h"
#include "corvane/user/nonclient.h"
#include "corvane/user/text_layout.h"
#include "dialogs_state.h"
#include "menu_internal.h"
#include "menu_object.h"
#include "menutemplate.h"
#include "windows.h"

namespace corvane::user {

// ---------------------------------------------------------------------------
// 1. Menu objects and item lookup
// ---------------------------------------------------------------------------

namespace {

using kernel::HandleKind;

// Every menu alive, owned here; the handle table validates and counts them.
std::map<WORD, std::unique_ptr<Menu>>& menus() {
    // Built on first call and keyed by handle value. Moving a unique_ptr into the map leaves the
    // Menu at the same address, so the raw pointer given to the handle table stays valid until
    // destroy_menu or reset_menus.
    static std::map<WORD, std::unique_ptr<Menu>> all;
    return all;
}

} // namespace

// Turns a handle into its object through the table, and callers treat null as "no such menu". Code
// that sends a message to the owner calls this again afterwards, because the handler may have
// destroyed the menu and left an old pointer dangling.
Menu* menu_of(HMENU h) {
    return kernel::lookup_handle<Menu>(h.value(), HandleKind::Menu);
}

HMENU new_menu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    const std::uint16_t h = kernel::handle_table().add(HandleKind::Menu, m.get());
    // A zero handle means the table took nothing. The unique_ptr then frees the object and the
    // caller gets a null handle.
    if (!h) {
        return HMENU();
    }
    menus()[h] = std::move(m);
    return HMENU(h);
}

// Answers the menu that holds the item, its handle and the index there, or an empty Found. The
// search by id goes depth first in item order, so with duplicate ids a match inside an earlier
// popup wins over a later one at the top level. The depth limit ends the search if popups nest in
// a circle.
Found find_item(HMENU h, UINT id, UINT flags, int depth) {
    Menu* m = menu_of(h);
    if (!m || depth > kMaxMenuDepth) {
        return {};
    }
    // By position only this menu is searched, never its popups, and an index past the end finds
    // nothing.
    if (flags & MF_BYPOSITION) {
        if (id < m->items.size()) {
            return {m, h, static_cast<int>(id)};
        }
        return {};
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (item.flags & MF_POPUP) {
            // A popup item has no command id of its own to match, so it is found by the handle
            // value of its popup.
            if (item.popup.value() == id) {
                return {m, h, static_cast<int>(i)};
            }
            Found f = find_item(item.popup, id, flags, depth + 1);
            if (f.menu) {
                return f;
            }
        } else if (item.id == id && !(item.flags & MF_SEPARATOR)) {
            return {m, h, static_cast<int>(i)};
        }
    }
    return {};
}

// Destroys the menu, the window showing it and every popup below it. The handle goes before the
// recursion, so a popup reached a second time, through a shared or circular entry, no longer
// resolves and is passed over.
void destroy_menu(HMENU h, int depth) {
    Menu* m = menu_of(h);
    if (!m || depth > kMaxMenuDepth) {
        return;
    }
    if (m->window && IsWindow(m->window)) {
        DestroyWindow(m->window);
    }
    kernel::handle_table().remove(h.value(), HandleKind::Menu);
    // Keeps the object alive to the end of the function. The map entry is erased next, while the
    // loop below still reads m->items.
    const std::unique_ptr<Menu> owned = std::move(menus()[h.value()]);
    menus().erase(h.value());
    for (const MenuItem& item : m->items) {
        if (item.flags & MF_POPUP) {
            destroy_menu(item.popup, depth + 1);
        }
    }
}

namespace {

// Decides where the highlight may rest. Grayed items count, so the arrow keys stop on them,
// although choosable refuses them.
bool selectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}

// Decides what may end the menu with a command. Choosing an item that fails this leaves the menu
// open.
bool choosable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The text before the tab, and after it (shown right-aligned in popups).
std::string label_of(const std::string& text) {
    // Without a tab, find answers npos and substr returns the whole text. "&Close\tAlt+F4" gives
    // "&Close".
    return text.substr(0, text.find('\t'));
}

// "&Close\tAlt+F4" gives "Alt+F4". A text without a tab gives an empty string, which layout and
// painting both take as "no accelerator".
std::string accel_of(const std::string& text) {
    const std::size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

} // namespace

// ---------------------------------------------------------------------------
// 2. Layout and painting
// ---------------------------------------------------------------------------

namespace {

constexpr int kBarPadding = 8;  // each side of a bar item's text
constexpr int kPopupLeft = 16;  // room for the check mark
constexpr int kPopupRight = 16; // room after the text (and for a popup's arrow)
constexpr int kAccelGap = 16;   // between an item's text and its accelerator
constexpr int kSeparatorHeight = 8;
constexpr int kCheckSize = 7;

// Menus are measured on the screen's DC in the menu font (the System font).
HGDIOBJ menu_font() {
    // A stock object belongs to the system, so it is fetched afresh at each use and must not be
    // deleted.
    return GetStockObject(SYSTEM_FONT);
}

// DT_CALCRECT measures without drawing. Prefix handling stays on, so the ampersand that marks a
// mnemonic adds no width.
int text_width(HDC dc, const std::string& s) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, s.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT | DT_LEFT);
    return r.right - r.left;
}

int bar_row_height() {
    return GetSystemMetrics(SM_CYMENU);
}

int popup_item_height(HDC dc) {
    // The row fits the text line plus two pixels, but is at least the bar's row less two. A
    // 14-pixel line with a 20-pixel bar row gives max(16, 18) = 18.
    return std::max(line_height(dc) + 2, bar_row_height() - 2);
}

// Lays the bar out in rows of `width` pixels; answers its height (bottom line included).
int layout_bar(Menu& m, int width) {
    // The rectangles stored here are relative to the bar's top left corner, and painting and hit
    // testing both add the bar's place to them. They hold until the next layout, so a change of
    // width or items needs a new call. An empty menu still takes one row.
    const WindowDC fdc(HWND(), menu_font());
    const int row_h = bar_row_height();
    int x = 0, row = 0;
    std::size_t row_start = 0;
    int help_from = -1; // the first MF_HELP item of the row and those after it go right
    // Ends the row whose last item is end - 1. If that item stops at 200 in a bar 300 wide, the
    // help item and those after it move right by 100. A row that already fills or exceeds the
    // width stays put.
    auto finish_row = [&](std::size_t end) {
        if (help_from >= 0) {
            const int shift = width - m.items[end - 1].rect.right;
            for (std::size_t k = static_cast<std::size_t>(help_from); k < end && shift > 0; ++k) {
                OffsetRect(&m.items[k].rect, shift, 0);
            }
        }
        help_from = -1;
    };
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        MenuItem& item = m.items[i];
        const int w = text_width(fdc.dc(), label_of(item.text)) + 2 * kBarPadding;
        const bool force_break = (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) && i > 0;
        // A row keeps at least one item because i must be past row_start, so an item wider than
        // the bar gets its own row and is not wrapped again. In 200 pixels, items 66 wide end at
        // 66, 132 and 198, and the fourth starts a new row.
        if (i > row_start && (x + w > width || force_break)) {
            finish_row(i);
            ++row;
            x = 0;
            row_start = i;
        }
        // Tested after the row break, which clears help_from. A help item that opens a new row is
        // therefore counted in that row and not in the one just finished.
        if ((item.flags & MF_HELP) && help_from < 0) {
            help_from = static_cast<int>(i);
        }
        item.rect = RECT{x, row * row_h, x + w, (row + 1) * row_h};
        x += w;
    }
    finish_row(m.items.size());
    // Two rows of 20 pixels give 41, the last pixel being the line that paint_bar draws under the
    // bar.
    return (row + 1) * row_h + 1;
}

// Gives each item a rectangle in the popup's own coordinates and sets m.size. It runs each time a
// popup opens, just before its window is made, so changes the owner makes in WM_INITMENUPOPUP are
// taken in.
void layout_popup(Menu& m) {
    const WindowDC fdc(HWND(), menu_font());
    const int item_h = popup_item_height(fdc.dc());
    // Columns: MF_MENUBREAK and MF_MENUBARBREAK start a new one.
    std::vector<std::pair<std::size_t, std::size_t>> columns;
    std::size_t start = 0;
    // Columns are half-open index ranges. Starting at 1 keeps a break flag on the first item from
    // making an empty column, and the step where i equals the size closes the last one. An empty
    // menu gets no columns at all.
    for (std::size_t i = 1; i <= m.items.size(); ++i) {
        if (i == m.items.size() || (m.items[i].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            columns.emplace_back(start, i);
            start = i;
        }
    }
    // Starting at 1 leaves room for the frame's left edge.
    int x = 1, height = 0;
    for (const auto& [a, b] : columns) {
        int label_w = 0, accel_w = 0;
        for (std::size_t i = a; i < b; ++i) {
            label_w = std::max(label_w, text_width(fdc.dc(), label_of(m.items[i].text)));
            const std::string acc = accel_of(m.items[i].text);
            if (!acc.empty()) {
                accel_w = std::max(accel_w, text_width(fdc.dc(), acc));
            }
        }
        // Every item of a column gets the same width, taken from its widest label and widest
        // accelerator. A label of 40 and an accelerator of 50 give 16 + 40 + 16 + 50 + 16 = 138.
        // With no accelerators in the column the gap is dropped too.
        const int w = kPopupLeft + label_w + (accel_w ? kAccelGap + accel_w : 0) + kPopupRight;
        int y = 1;
        for (std::size_t i = a; i < b; ++i) {
            const int h = (m.items[i].flags & MF_SEPARATOR) ? kSeparatorHeight : item_h;
            m.items[i].rect = RECT{x, y, x + w, y + h};
            y += h;
        }
        height = std::max(height, y);
        // Leaves one pixel free when the next column begins with MF_MENUBARBREAK. paint_popup
        // draws the dividing line there, at the left edge of that column less one.
        x += w + ((b < m.items.size() && (m.items[b].flags & MF_MENUBARBREAK)) ? 1 : 0);
    }
    // Adds the right and bottom frame lines. One column 138 wide ends at x = 139 and makes a
    // window 140 wide, while an empty menu still gets 2 by 3 pixels.
    m.size = SIZE{x + 1, std::max(height, 2) + 1};
}

// The rectangle is taken by value because DrawText wants a writable one. DT_VCENTER works only
// together with DT_SINGLELINE.
void draw_label(HDC dc, const std::string& text, RECT r, UINT format) {
    DrawText(dc, text.c_str(), -1, &r, format | DT_SINGLELINE | DT_VCENTER);
}

void set_item_colors(HDC dc, const MenuItem& item, bool selected) {
    // Gray comes before the highlight, so a grayed item keeps its gray text even on the highlight
    // color.
    if (item.flags & MF_GRAYED) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else if (selected) {
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    }
}

// Draws from the rectangles layout_bar stored, so a layout must have run for the present width.
// Those rectangles are relative to the bar and are moved by its corner here.
void paint_bar(const Menu& m, HDC dc, const RECT& bar) {
    const RECT ground{bar.left, bar.top, bar.right, bar.bottom - 1};
    fill_rect(dc, ground, GetSysColor(COLOR_MENU));
    hline(dc, bar.left, bar.right, bar.bottom - 1, GetSysColor(COLOR_WINDOWFRAME));
    const SelectScope font(dc, menu_font());
    // Text must not fill its own background, or it would paint over the highlight.
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& item = m.items[i];
        RECT r = item.rect;
        OffsetRect(&r, bar.left, bar.top);
        // MF_HILITE shows an item as selected without any tracking going on, independent of
        // m.selected.
        const bool selected = static_cast<int>(i) == m.selected || (item.flags & MF_HILITE);
        if (selected) {
            fill_rect(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        }
        set_item_colors(dc, item, selected);
        draw_label(dc, label_of(item.text), r, DT_CENTER);
    }
    SetBkMode(dc, old_mode);
}

void paint_check(HDC dc, const RECT& r, COLORREF color) {
    // Centers the mark in the 16-pixel left margin: (16 - 7) / 2 = 4 pixels in. In an 18-pixel row
    // it starts 5 pixels down.
    const int x = r.left + (kPopupLeft - kCheckSize) / 2;
    const int y = r.top + (r.bottom - r.top - kCheckSize) / 2;
    draw_pattern(dc, x, y, kCheckMark, {{'X', color}});
}

// Fills the whole window before drawing the items, which is why popup_proc can skip the background
// erase. Needs the rectangles and the size from layout_popup.
void paint_popup(const Menu& m, HDC dc) {
    const RECT all{0, 0, m.size.cx, m.size.cy};
    fill_rect(dc, all, GetSysColor(COLOR_MENU));
    frame_rect(dc, all, GetSysColor(COLOR_WINDOWFRAME));
    const SelectScope font(dc, menu_font());
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& item = m.items[i];
        const RECT& r = item.rect;
        if (item.flags & MF_MENUBARBREAK) {
            vline(dc, r.left - 1, 1, m.size.cy - 1, GetSysColor(COLOR_WINDOWFRAME));
        }
        if (item.flags & MF_SEPARATOR) {
            // For a separator from y = 19 to 27 the line falls at 46 / 2 - 1 = 22. Separators are
            // skipped from here on, so they never show a highlight, check or text.
            hline(dc, r.left, r.right, (r.top + r.bottom) / 2 - 1, GetSysColor(COLOR_WINDOWFRAME));
            continue;
        }
        const bool selected = static_cast<int>(i) == m.selected;
        if (selected) {
            fill_rect(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        }
        set_item_colors(dc, item, selected);
        // Read back after set_item_colors so that the check mark and the arrow match the text,
        // whether it is gray, highlighted or normal.
        const COLORREF ink = GetTextColor(dc);
        if (item.flags & MF_CHECKED) {
            paint_check(dc, r, ink);
        }
        RECT text = r;
        text.left += kPopupLeft;
        text.right -= kPopupRight;
        draw_label(dc, label_of(item.text), text, DT_LEFT);
        const std::string acc = accel_of(item.text);
        if (!acc.empty()) {
            // DT_NOPREFIX shows an ampersand in the accelerator as it is and does not turn it into
            // an underline.
            draw_label(dc, acc, text, DT_RIGHT | DT_NOPREFIX);
        }
        if (item.flags & MF_POPUP) {
            const int cx = r.right - kPopupRight / 2 - 2, cy = (r.top + r.bottom) / 2;
            // Builds a right-pointing triangle from four vertical lines that shrink by one pixel
            // at each end, their lengths being 7, 5, 3 and 1.
            for (int k = 0; k < 4; ++k) {
                vline(dc, cx + k, cy - 3 + k, cy + 4 - k, ink);
            }
        }
    }
    SetBkMode(dc, old_mode);
}

// ---------------------------------------------------------------------------
// 3. The popup window class
// ---------------------------------------------------------------------------

const char kPopupClass[] = "#32768";

// The window only shows its menu. Mouse and keys are read by the Tracker's loop while the owner
// holds the capture, so no input is handled here.
LRESULT CALLBACK popup_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // A click on the popup must not take the activation away from the owner.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // Reports the background as erased, since paint_popup covers every pixel and a separate
        // erase would only flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // Window word 0 holds the menu handle, put there by open_popup_level. If it no longer
        // names a menu nothing is drawn, but BeginPaint and EndPaint still validate the area, so
        // WM_PAINT does not keep coming back.
        if (const Menu* m = menu_of(HMENU(GetWindowWord(hwnd, 0)))) {
            paint_popup(*m, dc);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

void repaint_popup(const Menu& m) {
    if (m.window) {
        // UpdateWindow paints at once, so the highlight does not wait for the queue to run empty.
        // A menu with no window open needs nothing.
        InvalidateRect(m.window, nullptr, FALSE);
        UpdateWindow(m.window);
    }
}

// Paints straight into the frame of `owner` with the rectangles of the last layout and lays
// nothing out itself. An owner without a menu, or with no room for a bar, is left alone.
void repaint_bar(HWND owner) {
    if (!IsWindow(owner)) {
        return;
    }
    HMENU bar = window_menu(owner);
    Menu* m = menu_of(bar);
    const FrameLayout fl = frame_layout(owner);
    if (!m || IsRectEmpty(&fl.menu_bar)) {
        return;
    }
    paint_bar(*m, WindowDC(owner, HGDIOBJ(), WindowDC::Area::Whole).dc(), fl.menu_bar);
}

// ---------------------------------------------------------------------------
// 4. Tracking: the menu loop
// ---------------------------------------------------------------------------

namespace {

// Screen rectangle of an item of the bar of `owner`.
RECT bar_item_screen_rect(HWND owner, const MenuItem& item) {
    // Adds the window's corner, the bar's offset and the item's place in the bar. With the window
    // at (100, 50), the bar at (4, 23) in it and an item from 66 to 132 in the first row, the left
    // top corner is (170, 73).
    RECT wr;
    GetWindowRect(owner, &wr);
    const FrameLayout fl = frame_layout(owner);
    RECT r = item.rect;
    OffsetRect(&r, wr.left + fl.menu_bar.left, wr.top + fl.menu_bar.top);
    return r;
}

// Feeds a move, a press and a release of the left button through the raw input path, so a scripted
// choice runs through the same tracking code as a real click.
void click_at(const RECT& r) {
    raw_mouse_move((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
}

// The text in the form a path names it, without accelerator and mnemonic mark. Path parts are
// compared with it exactly, including case.
std::string plain(const std::string& text) {
    return strip_prefix(label_of(text));
}

// How tracking starts: a click on the bar, Alt or F10 alone (the first bar item
// highlighted, nothing open), or Alt with a letter (its popup open).
enum class Start { Mouse, KeySelect, KeyOpen };

// Runs one menu from opening to closing. levels_ is a stack: level 0 is the bar or the root popup,
// and each further level is the popup of the item selected in the level before. The highlight and
// the window are also kept in the Menu objects, so close_from must undo them. Events set done_,
// the loop ends, and run cleans up and answers the command.
class Tracker {
public:
    // `bar`: the owner's menu bar is level 0; otherwise `popup` is shown at `at`.
    Tracker(HWND owner, HMENU bar) : owner_(owner) { levels_.push_back(Level{bar, HWND(), true}); }
    // Only notes where the popup goes. Its window is made in run, once the capture is set.
    Tracker(HWND owner, HMENU popup, POINT at, UINT align) : owner_(owner) {
        popup_at_ = at;
        popup_align_ = align;
        levels_.push_back(Level{popup, HWND(), false});
    }

    // Runs the loop; answers the command chosen (0 for none).
    UINT run(int index, Start start) {
        // A mouse start means the button is already down and its press has been used up by the
        // caller, so the first release the loop sees can choose an item.
        keyboard_ = start != Start::Mouse;
        mouse_down_ = start == Start::Mouse;
        // The capture comes before everything else because loop stops as soon as the owner no
        // longer holds it.
        SetCapture(owner_);
        // Sent before any popup is laid out, so the owner can still change the items.
        SendMessage(owner_, WM_INITMENU, levels_[0].menu.value(), 0);
        if (!levels_[0].bar) {
            if (!open_popup_level(0, popup_at_, popup_align_)) {
                // With done_ set the loop returns at once, and the cleanup below still runs.
                done_ = true;
            } else if (keyboard_) {
                select_next(0, 1, -1);
            }
        } else if (index >= 0) {
            select(0, index);
            // KeySelect only highlights the bar item. The popup waits for Down, Up, Enter or a
            // letter.
            if (start != Start::KeySelect) {
                open_selected(0, start == Start::KeyOpen);
                any_popup_ = true;
            }
        }
        loop();
        close_from(levels_[0].bar ? 1 : 0);
        // close_from never removes the bar level, so the bar's highlight is cleared here. The menu
        // is looked up again, since it may have been destroyed during tracking.
        if (Menu* m = menu_of(levels_[0].menu); m && levels_[0].bar) {
            m->selected = -1;
            repaint_bar(owner_);
        }
        // Released only if the owner still has it, so a capture taken by another window meanwhile
        // is left alone.
        if (GetCapture() == owner_) {
            ReleaseCapture();
        }
        if (IsWindow(owner_)) {
            // Flags of 0xFFFF with a null menu are the standard sign that the menu has closed.
            // Owners use it to restore things such as a status line.
            SendMessage(owner_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        }
        if (quit_) {
            // The loop has taken WM_QUIT out of the queue. Posting it again lets the application's
            // own message loop see it and end.
            PostQuitMessage(quit_code_);
        }
        return chosen_;
    }

    bool chosen_system() const { return chosen_system_; }

private:
    // Holds the handle and not a pointer, so a menu destroyed during tracking shows up as a failed
    // lookup.
    struct Level {
        HMENU menu;
        HWND window; // popups only
        bool bar = false;
    };

    // Null for a level that is not open as well as for a menu that has gone. Called afresh after
    // anything that sends messages.
    Menu* menu_at(std::size_t level) const {
        return level < levels_.size() ? menu_of(levels_[level].menu) : nullptr;
    }

    // ---- opening and closing ----

    void close_from(std::size_t level) {
        // Closes from the deepest popup up to and including `level`. With a bar and two popups
        // open, close_from(1) leaves only the bar, and close_from(0) does the same because a bar
        // level stops it.
        while (levels_.size() > level && levels_.size() > 0) {
            Level l = levels_.back();
            if (l.bar) {
                break;
            }
            // The level and the menu's window field are cleared before DestroyWindow, so messages
            // sent during the destruction find the popup already gone.
            levels_.pop_back();
            if (Menu* m = menu_of(l.menu)) {
                m->selected = -1;
                m->window = HWND();
            }
            if (l.window && IsWindow(l.window)) {
                DestroyWindow(l.window);
            }
        }
    }

    // Moves the popup without resizing it. Left and top are corrected last, so a popup larger than
    // the screen keeps its top left part in view. On a screen 640 wide, 600 to 740 becomes 500 to
    // 640.
    void keep_on_screen(RECT& r) {
        const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        if (r.right > sw) {
            OffsetRect(&r, sw - r.right, 0);
        }
        if (r.bottom > sh) {
            OffsetRect(&r, 0, sh - r.bottom);
        }
        if (r.left < 0) {
            OffsetRect(&r, -r.left, 0);
        }
        if (r.top < 0) {
            OffsetRect(&r, 0, -r.top);
        }
    }

    // Shows level `level` (already in levels_) at `at`.
    bool open_popup_level(std::size_t level, POINT at, UINT align) {
        // Answers false if the menu is gone or the window cannot be made. The level then stays in
        // levels_ without a window, and the caller must drop it or end the tracking.
        Menu* m = menu_at(level);
        if (!m) {
            return false;
        }
        layout_popup(*m);
        RECT r{at.x, at.y, at.x + m->size.cx, at.y + m->size.cy};
        // `at` is the left edge by default. For a popup 140 wide at x = 300, centering starts it
        // at 230 and right alignment at 160.
        if (align & TPM_CENTERALIGN) {
            OffsetRect(&r, -m->size.cx / 2, 0);
        } else if (align & TPM_RIGHTALIGN) {
            OffsetRect(&r, -m->size.cx, 0);
        }
        keep_on_screen(r);
        // Created without WS_VISIBLE. The window word must name the menu before the first paint,
        // so the window is shown only after SetWindowWord.
        HWND w = CreateWindowEx(WS_EX_TOPMOST, kPopupClass, "", WS_POPUP, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, owner_, HMENU(), HINSTANCE(),
                                nullptr);
        if (!w) {
            return false;
        }
        SetWindowWord(w, 0, levels_[level].menu.value());
        m->window = w;
        m->selected = -1;
        levels_[level].window = w;
        // Shown without activation, so the owner remains the active window.
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(w);
        // Comes last because a scripted click needs the window in place and the item rectangles
        // laid out.
        script_step(level);
        return true;
    }

    // Opens the popup of the selected item of `level`; with `first`, selects its first item.
    void open_selected(std::size_t level, bool first) {
        Menu* m = menu_at(level);
        if (!m || m->selected < 0) {
            return;
        }
        // A copy, because the owner may change the menu while it handles WM_INITMENUPOPUP and the
        // reference would then dangle.
        const MenuItem item = m->items[m->selected];
        if (!(item.flags & MF_POPUP) || (item.flags & (MF_GRAYED | MF_DISABLED))) {
            return;
        }
        // Keeps the stack straight: whatever hung below this level must be gone before the new
        // popup is pushed at level + 1.
        close_from(level + 1);
        const Menu* sub = menu_of(item.popup);
        // The low word is the item's position, and the high word is 1 for a system menu. This is
        // the owner's chance to gray, check or add items before the layout.
        SendMessage(owner_, WM_INITMENUPOPUP, item.popup.value(),
                    MAKELPARAM(static_cast<WORD>(m->selected), sub && sub->system ? 1 : 0));
        // The handler may have destroyed the menu, the popup or the owner itself, so all three are
        // checked again.
        if (!(m = menu_at(level)) || !menu_of(item.popup) || !IsWindow(owner_)) {
            return;
        }
        POINT at;
        if (levels_[level].bar) {
            const RECT r = bar_item_screen_rect(owner_, m->items[m->selected]);
            at = POINT{r.left, r.bottom};
        } else {
            RECT r = m->items[m->selected].rect;
            POINT o{0, 0};
            ClientToScreen(levels_[level].window, &o);
            // Overlaps the parent by two pixels. The one pixel up makes up for the popup's frame,
            // so its first item lines up with the item it hangs from.
            at = POINT{o.x + r.right - 2, o.y + r.top - 1};
        }
        levels_.push_back(Level{item.popup, HWND(), false});
        if (!open_popup_level(levels_.size() - 1, at, TPM_LEFTALIGN)) {
            // Takes back the level just pushed, so that the deepest level is again one that is
            // really open.
            levels_.pop_back();
            return;
        }
        if (first) {
            select_next(levels_.size() - 1, 1, -1);
        }
    }

    // ---- selection ----

    void select(std::size_t level, int index) {
        // `index` is a valid position or -1 to clear the highlight. Selecting the same item again
        // does nothing, so the owner gets one WM_MENUSELECT for each change and not one for each
        // mouse move. Clearing sends none.
        Menu* m = menu_at(level);
        if (!m || m->selected == index) {
            return;
        }
        m->selected = index;
        if (levels_[level].bar) {
            repaint_bar(owner_);
        } else {
            repaint_popup(*m);
        }
        if (index >= 0) {
            const MenuItem& item = m->items[index];
            const UINT flags =
                (item.flags & (MF_POPUP | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) |
                MF_HILITE | (mouse_down_ ? MF_MOUSESELECT : 0) | (m->system ? MF_SYSMENU : 0);
            // As the message defines it, a popup item is reported by its menu handle and any other
            // item by its command id.
            const WPARAM id = (item.flags & MF_POPUP) ? item.popup.value() : item.id;
            SendMessage(owner_, WM_MENUSELECT, id,
                        MAKELPARAM(static_cast<WORD>(flags), levels_[level].menu.value()));
        }
    }

    // Steps from `from` in direction `dir` and wraps around; `from` itself is tried last. Pass -1
    // with direction 1 to begin at the first item. A menu of separators only is left as it is.
    void select_next(std::size_t level, int dir, int from) {
        Menu* m = menu_at(level);
        if (!m || m->items.empty()) {
            return;
        }
        const int n = static_cast<int>(m->items.size());
        int i = from;
        for (int step = 0; step < n; ++step) {
            // The second modulo keeps the index positive, since C++ gives a negative remainder for
            // a negative number. With 5 items, going back from 0 gives (-1 + 5) % 5 = 4.
            i = ((i + dir) % n + n) % n;
            if (selectable(m->items[i])) {
                select(level, i);
                return;
            }
        }
    }

    // ---- choosing ----

    void choose(std::size_t level) {
        // Acts on the selected item: a popup item opens, a grayed or disabled one leaves the menu
        // as it is, and any other records its id and ends the loop.
        Menu* m = menu_at(level);
        if (!m || m->selected < 0) {
            return;
        }
        const MenuItem& item = m->items[m->selected];
        if (item.flags & MF_POPUP) {
            open_selected(level, true);
            return;
        }
        if (!choosable(item)) {
            return;
        }
        chosen_ = item.id;
        // Taken from the menu that holds the item and not from the root, so the command is posted
        // as WM_SYSCOMMAND when that menu is a system menu.
        chosen_system_ = m->system;
        done_ = true;
    }

    // ---- mouse ----

    // The level and item under a screen point; level -1 for none.
    std::pair<int, int> hit(POINT pt) const {
        // The deepest level is tried first, because popups overlap the menus they hang from and
        // the one on top must win.
        for (int level = static_cast<int>(levels_.size()) - 1; level >= 0; --level) {
            const Menu* m = menu_at(level);
            if (!m) {
                continue;
            }
            if (levels_[level].bar) {
                for (std::size_t i = 0; i < m->items.size(); ++i) {
                    const RECT r = bar_item_screen_rect(owner_, m->items[i]);
                    if (PtInRect(&r, pt)) {
                        return {level, static_cast<int>(i)};
                    }
                }
                continue;
            }
            RECT wr;
            GetWindowRect(levels_[level].window, &wr);
            if (!PtInRect(&wr, pt)) {
                continue;
            }
            // The popup has no border style of its own, so its window corner is also the origin of
            // the item rectangles.
            const POINT local{pt.x - wr.left, pt.y - wr.top};
            for (std::size_t i = 0; i < m->items.size(); ++i) {
                if (PtInRect(&m->items[i].rect, local)) {
                    return {level, static_cast<int>(i)};
                }
            }
            // On the popup but on no item, such as its frame. This still counts as inside, so a
            // click there does not close the menu.
            return {level, -1};
        }
        return {-1, -1};
    }

    void mouse_over(std::pair<int, int> at) {
        const auto [level, index] = at;
        if (level < 0) {
            // Off every menu: the deepest popup loses its highlight.
            if (!levels_.back().bar) {
                const Menu* m = menu_at(levels_.size() - 1);
                // An item whose popup could open keeps its highlight when the mouse leaves. Only a
                // plain item loses it.
                if (m && m->selected >= 0 && !(m->items[m->selected].flags & MF_POPUP)) {
                    select(levels_.size() - 1, -1);
                }
            }
            return;
        }
        const std::size_t l = static_cast<std::size_t>(level);
        const Menu* m = menu_at(l);
        if (index < 0 || !m) {
            return;
        }
        // The popups of the old item close before the highlight moves, since a deeper level always
        // belongs to the item selected above it.
        if (m->selected != index) {
            close_from(l + 1);
            select(l, index);
        }
        // Popups open as the mouse reaches their item; on the bar only once one was open.
        m = menu_at(l);
        // The size test means no popup is open below this level yet, so moving within the same
        // item does not open it again.
        if (m && (m->items[index].flags & MF_POPUP) && levels_.size() == l + 1 &&
            (!levels_[l].bar || mouse_down_ || any_popup_)) {
            open_selected(l, false);
            any_popup_ = true;
        }
    }

    void mouse_message(const MSG& msg) {
        // The SHORT casts keep the sign, so a point left of or above the origin, such as 0xFFFF
        // for -1, is not read as a large number.
        POINT pt{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
        UINT message = msg.message;
        if (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) {
            // The two message groups run in the same order, so a shift turns one into the other:
            // WM_NCLBUTTONDOWN 0x00A1 becomes 0x0201, WM_LBUTTONDOWN.
            message = message - WM_NCMOUSEMOVE + WM_MOUSEMOVE; // already in screen coordinates
        } else {
            ClientToScreen(msg.hwnd, &pt);
        }
        const auto at = hit(pt);
        switch (message) {
        case WM_MOUSEMOVE:
            // A move message without a real change of place is dropped, so it cannot pull the
            // highlight from under the mouse.
            if (pt.x != last_mouse_.x || pt.y != last_mouse_.y) {
                last_mouse_ = pt;
                // After a key, moves with no button down are ignored until the next press, so a
                // nudge of the mouse does not take the highlight from the arrow keys.
                if (mouse_down_ || !keyboard_) {
                    mouse_over(at);
                }
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            keyboard_ = false;
            if (at.first < 0) {
                done_ = true; // a click off the menu closes it
                return;
            }
            // Set before mouse_over, which opens a bar item's popup only when the button is down
            // or a popup was open before.
            mouse_down_ = true;
            if (levels_[at.first].bar && menu_at(at.first)->selected == at.second &&
                levels_.size() > static_cast<std::size_t>(at.first) + 1) {
                // A click on the open bar item closes its popup and the menu.
                done_ = true;
                return;
            }
            mouse_over(at);
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            mouse_down_ = false;
            if (at.first >= 0 && at.second >= 0) {
                const Menu* m = menu_at(at.first);
                // Releasing on a popup item leaves its popup open, so a click opens it and a
                // second click can choose. On a plain item the release chooses.
                if (m && !(m->items[at.second].flags & MF_POPUP)) {
                    select(at.first, at.second);
                    choose(at.first);
                }
            } else if (at.first < 0 && moved_off_) {
                done_ = true;
            }
            break;
        default:
            break;
        }
        if (at.first < 0 && mouse_down_) {
            moved_off_ = true;
        }
    }

    // ---- keyboard ----

    std::size_t deepest() const { return levels_.size() - 1; }

    // Keys go to the deepest open level. Turning keyboard_ on stops plain mouse moves from
    // changing the selection.
    void key(UINT vk) {
        const std::size_t d = deepest();
        Menu* m = menu_at(d);
        const bool in_bar = levels_[d].bar;
        keyboard_ = true;
        switch (vk) {
        case VK_ESCAPE:
            if (in_bar || d == 0) {
                done_ = true;
            } else {
                close_from(d);
                if (levels_.size() == 1 && levels_[0].bar) {
                    // Back in the bar with nothing open, so passing the mouse over another bar
                    // item does not open its popup.
                    any_popup_ = false;
                }
            }
            return;
        case VK_MENU:
        case VK_F10:
            done_ = true;
            return;
        case VK_UP:
        case VK_DOWN:
            if (in_bar) {
                open_selected(d, true);
                any_popup_ = true;
            } else if (m) {
                // With nothing selected, Down starts from -1 and lands on the first item, and Up
                // starts from 0 and wraps to the last.
                select_next(d, vk == VK_DOWN ? 1 : -1,
                            m->selected < 0 && vk == VK_UP ? 0 : m->selected);
            }
            return;
        case VK_RETURN:
            if (in_bar) {
                open_selected(d, true);
                any_popup_ = true;
            } else {
                choose(d);
            }
            return;
        case VK_RIGHT:
            // Right enters a popup when the selected item has one. Otherwise it goes on to the
            // next bar item.
            if (!in_bar && m && m->selected >= 0 && (m->items[m->selected].flags & MF_POPUP)) {
                open_selected(d, true);
                return;
            }
            move_in_bar(1);
            return;
        case VK_LEFT:
            // From level 2 down, Left closes just the deepest popup. A popup hanging directly from
            // the bar moves to the bar item before it.
            if (!in_bar && d >= 2) {
                close_from(d);
                return;
            }
            move_in_bar(-1);
            return;
        default:
            return;
        }
    }

    // Left and Right in the bar, or in a popup hanging from it: the next bar item,
    // with its popup open when one was open.
    void move_in_bar(int dir) {
        if (!levels_[0].bar) {
            return;
        }
        // Read before close_from, which removes the very level it asks about.
        const bool had_popup = levels_.size() > 1;
        close_from(1);
        const Menu* bar = menu_at(0);
        if (!bar) {
            return;
        }
        // With no bar item selected, Right begins at the first and Left wraps round to the last.
        select_next(0, dir, bar->selected < 0 ? (dir > 0 ? -1 : 0) : bar->selected);
        if (had_popup) {
            open_selected(0, true);
        }
    }

    void character(char c) {
        const std::size_t d = deepest();
        Menu* m = menu_at(d);
        if (!m) {
            return;
        }
        const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const int n = static_cast<int>(m->items.size());
        for (int step = 1; step <= n; ++step) {
            // Starts just after the selected item and ends on that item itself, so items sharing a
            // letter are tried in turn. With 4 items and 2 selected the order is 3, 0, 1, 2.
            const int i = ((m->selected < 0 ? -1 : m->selected) + step + n) % n;
            if (mnemonic_of(label_of(m->items[i].text)) == want) {
                select(d, i);
                if (levels_[d].bar) {
                    open_selected(d, true);
                    any_popup_ = true;
                } else {
                    choose(d);
                }
                return;
            }
        }
        // No item has this letter, so the owner decides. The high word of its answer is 1 to close
        // the menu, or 2 to choose the item whose position is in the low word. Anything else
        // beeps.
        const LRESULT r = SendMessage(owner_, WM_MENUCHAR, static_cast<unsigned char>(c),
                                      MAKELPARAM(m->popup ? MF_POPUP : 0, levels_[d].menu.value()));
        switch (HIWORD(r)) {
        case 1:
            done_ = true;
            break;
        case 2:
            // Looked up again after the message, and the owner's position is checked against the
            // item count before it is used.
            if ((m = menu_at(d)) && LOWORD(r) < m->items.size()) {
                select(d, LOWORD(r));
                choose(d);
            }
            break;
        default:
            MessageBeep(0);
            break;
        }
    }

    // ---- the loop ----

    void loop() {
        while (!done_) {
            // Checked on every pass, because a dispatched message may have destroyed the owner or
            // given the capture to another window. Either one ends the tracking with nothing
            // chosen.
            if (!IsWindow(owner_) || GetCapture() != owner_) {
                break;
            }
            MSG msg{};
            // Peeks without removing, just to learn whether GetMessage would wait. If so the owner
            // first gets WM_ENTERIDLE with the deepest popup's window, which is null when only the
            // bar is active.
            if (!PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE | PM_NOYIELD)) {
                SendMessage(owner_, WM_ENTERIDLE, MSGF_MENU,
                            MAKELPARAM(levels_.back().window.value(), 0));
                if (done_ || !IsWindow(owner_)) {
                    break;
                }
            }
            // GetMessage answers zero for WM_QUIT. The code is kept, and run posts it again after
            // the cleanup.
            if (!GetMessage(&msg, HWND(), 0, 0)) {
                quit_ = true;
                quit_code_ = msg.wParam;
                break;
            }
            // A message filter hook that takes the message keeps it from the menu.
            if (CallMsgFilter(&msg, MSGF_MENU)) {
                continue;
            }
            if ((msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ||
                (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK)) {
                mouse_message(msg);
                continue;
            }
            switch (msg.message) {
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                // Turns the key into a WM_CHAR in the queue. A letter does nothing in key and
                // reaches character on a later pass.
                TranslateMessage(&msg);
                key(msg.wParam);
                continue;
            case WM_KEYUP:
            // Swallowed, so the owner does not see the release of a key whose press went to the
            // menu.
            case WM_SYSKEYUP:
                continue;
            case WM_CHAR:
            case WM_SYSCHAR:
                // Leaves out the space and control characters such as Enter and Escape, whose key
                // presses key has already handled.
                if (msg.wParam > ' ') {
                    character(static_cast<char>(msg.wParam));
                }
                continue;
            default:
                // Everything else, such as paint and timer messages, goes to its window, so the
                // application keeps running behind the menu.
                DispatchMessage(&msg);
                break;
            }
        }
    }

    // ---- the script ----

    void script_step(std::size_t level) {
        // Called once for each popup that opens. Each call takes one part of the path and clicks
        // its item. If that item opens another popup, the next call goes on with the next part.
        if (dialogs_state().menu_path.empty()) {
            return;
        }
        const Menu* m = menu_at(level);
        if (!m) {
            return;
        }
        const std::string want = dialogs_state().menu_path.front();
        // Removed before the click, so the popup opened by that click sees the part after it.
        dialogs_state().menu_path.erase(dialogs_state().menu_path.begin());
        for (const MenuItem& item : m->items) {
            if (!(item.flags & MF_SEPARATOR) && plain(item.text) == want) {
                RECT r = item.rect;
                POINT o{0, 0};
                ClientToScreen(levels_[level].window, &o);
                OffsetRect(&r, o.x, o.y);
                click_at(r);
                return;
            }
        }
        // The popup lost the item (its owner changed it as it opened): close it.
        dialogs_state().menu_path.clear();
        // From a popup right under the bar, the first Escape closes it and returns to the bar, and
        // the second ends the tracking.
        raw_key(VK_ESCAPE, true);
        raw_key(VK_ESCAPE, false);
        raw_key(VK_ESCAPE, true);
        raw_key(VK_ESCAPE, false);
    }

    HWND owner_;
    // Never empty while the loop runs with an open menu: the constructor pushes level 0, and run
    // removes a root popup only after the loop.
    std::vector<Level> levels_;
    POINT popup_at_{0, 0};
    UINT popup_align_ = 0;
    bool keyboard_ = false;
    bool mouse_down_ = false;
    // Set once the mouse has been off every menu with the button down. mouse_message reads it to
    // tell a drag outside from a simple release.
    bool moved_off_ = false;
    // Lets the mouse open bar popups by passing over them. Escape back to the bar clears it.
    bool any_popup_ = false;
    bool done_ = false;
    POINT last_mouse_{-1, -1};
    UINT chosen_ = 0;
    bool chosen_system_ = false;
    bool quit_ = false;
    WPARAM quit_code_ = 0;
};

// An id of 0 stands for no choice and posts nothing. Posting lets the handler run from the owner's
// own loop, after the Tracker has closed its windows and released the capture.
void post_choice(HWND owner, UINT id, bool system) {
    if (id && IsWindow(owner)) {
        PostMessage(owner, system ? WM_SYSCOMMAND : WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
}

// ---------------------------------------------------------------------------
// 5. The frame's hooks, the system menu, TrackPopupMenu
// ---------------------------------------------------------------------------

} // namespace

std::map<WORD, HMENU>& system_menus() {
    return dialogs_state().system_menus;
}

HMENU make_system_menu(HWND hwnd) {
    HMENU m = CreatePopupMenu();
    const LONG style = static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE));
    // An overlapped window lists Minimize and Maximize even when it lacks the boxes, but grayed.
    // Popup and child windows list them only if they have the matching style.
    const bool overlapped = !(style & (WS_POPUP | WS_CHILD));
    AppendMenu(m, IsZoomed(hwnd) || IsIconic(hwnd) ? MF_STRING : MF_GRAYED, SC_RESTORE, "&Restore");
    AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(m, (style & WS_THICKFRAME) ? MF_STRING : MF_GRAYED, SC_SIZE, "&Size");
    if (overlapped || (style & WS_MINIMIZEBOX)) {
        AppendMenu(m, (style & WS_MINIMIZEBOX) ? MF_STRING : MF_GRAYED, SC_MINIMIZE, "Mi&nimize");
    }
    if (overlapped || (style & WS_MAXIMIZEBOX)) {
        AppendMenu(m, (style & WS_MAXIMIZEBOX) && !IsZoomed(hwnd) ? MF_STRING : MF_GRAYED,
                   SC_MAXIMIZE, "Ma&ximize");
    }
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    if (Menu* menu = menu_of(m)) {
        // This mark makes the Tracker report MF_SYSMENU, and makes its choices go out as
        // WM_SYSCOMMAND.
        menu->system = true;
    }
    return m;
}

namespace {

void track_system_menu(HWND hwnd, bool keyboard) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (!sys) {
        return;
    }
    const FrameLayout fl = frame_layout(hwnd);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    POINT at{wr.left + fl.sys_box.left, wr.top + fl.sys_box.bottom};
    // Without a system box on the frame the menu opens at the window's top left corner.
    if (IsRectEmpty(&fl.sys_box)) {
        at = POINT{wr.left, wr.top};
    }
    // Sent here because the Tracker sends it only for popups opened from another menu, not for its
    // root. It must come before run, which lays the popup out.
    SendMessage(hwnd, WM_INITMENUPOPUP, sys.value(), MAKELPARAM(0, 1));
    Tracker t(hwnd, sys, at, TPM_LEFTALIGN);
    const UINT id = t.run(-1, keyboard ? Start::KeyOpen : Start::Mouse);
    post_choice(hwnd, id, true);
}

int bar_height(HWND, HMENU menu, int width) {
    Menu* m = menu_of(menu);
    // Also stores the item rectangles for this width. A handle that names no menu takes no height.
    return m ? layout_bar(*m, width) : 0;
}

void bar_paint(HWND, HMENU menu, HDC dc, const RECT& bar) {
    if (Menu* m = menu_of(menu)) {
        // Lays out again for the width really painted, so what is drawn agrees with what later hit
        // tests use.
        layout_bar(*m, bar.right - bar.left);
        paint_bar(*m, dc, bar);
    }
}

void track_bar(HWND hwnd, int index, Start start) {
    HMENU bar = window_menu(hwnd);
    if (!menu_of(bar)) {
        return;
    }
    Tracker t(hwnd, bar);
    const UINT id = t.run(index, start);
    post_choice(hwnd, id, t.chosen_system());
}

// Answers true when the press was used up here. Tracking runs inside this call, so it returns only
// after the menu has closed.
bool bar_nc_mouse(HWND hwnd, UINT msg, int hit, POINT screen) {
    if (msg != WM_NCLBUTTONDOWN && msg != WM_NCLBUTTONDBLCLK) {
        return false;
    }
    if (hit == HTSYSMENU) {
        if (msg == WM_NCLBUTTONDBLCLK) {
            PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            return true;
        }
        track_system_menu(hwnd, false);
        return true;
    }
    if (hit != HTMENU) {
        return false;
    }
    Menu* m = menu_of(window_menu(hwnd));
    if (!m) {
        return false;
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const RECT r = bar_item_screen_rect(hwnd, m->items[i]);
        if (PtInRect(&r, screen)) {
            track_bar(hwnd, static_cast<int>(i), Start::Mouse);
            return true;
        }
    }
    // A press on the bar beside its items is swallowed and starts nothing.
    return true;
}

bool bar_sys_command(HWND hwnd, UINT command, LPARAM lParam) {
    if ((command & 0xFFF0) == SC_MOUSEMENU) {
        return false;
    }
    // The low four bits of a system command are used by the system itself and must be masked
    // before comparing: 0xF103 and 0xFFF0 give 0xF100, SC_KEYMENU.
    if ((command & 0xFFF0) != SC_KEYMENU) {
        return false;
    }
    // The key pressed with Alt: 0 for Alt or F10 alone, a space for the system menu, otherwise a
    // letter to look up in the bar.
    const char c = static_cast<char>(LOWORD(lParam));
    const LONG style = static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE));
    if (c == ' ') {
        if (style & WS_SYSMENU) {
            track_system_menu(hwnd, true);
        } else {
            MessageBeep(0);
        }
        return true;
    }
    // A child window has a control id where other windows have a menu, so its value is not looked
    // up as one.
    Menu* m = (style & WS_CHILD) ? nullptr : menu_of(window_menu(hwnd));
    if (!m || m->items.empty()) {
        // With no usable bar, Alt alone opens the system menu if the window has one, and a letter
        // just beeps.
        if (c == 0 && (style & WS_SYSMENU)) {
            track_system_menu(hwnd, true);
        } else if (c != 0) {
            MessageBeep(0);
        }
        return true;
    }
    if (c == 0) {
        track_bar(hwnd, 0, Start::KeySelect);
        return true;
    }
    const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        // If two bar items share a letter, the first one opens.
        if (mnemonic_of(label_of(m->items[i].text)) == want) {
            track_bar(hwnd, static_cast<int>(i), Start::KeyOpen);
            return true;
        }
    }
    MessageBeep(0);
    return true;
}

HMENU bar_load(HINSTANCE instance, LPCSTR name) {
    return LoadMenu(instance, name);
}

// Frees both menus tied to the window: the bar, and the system menu if one was made for it.
void bar_destroy(HWND hwnd, HMENU menu) {
    DestroyMenu(menu);
    forget_system_menu(hwnd);
}

} // namespace

void forget_system_menu(HWND hwnd) {
    // The local name hides the function menus(). This map holds only handles by window, while
    // destroy_menu frees the objects in the other one. A window without an entry needs nothing.
    auto& menus = system_menus();
    auto it = menus.find(hwnd.value());
    if (it != menus.end()) {
        destroy_menu(it->second, 0);
        menus.erase(it);
    }
}

// After a platform reset the handle table has forgotten every menu.
void reset_menus() {
    // Only the objects are left to free. destroy_menu would not work here, since it begins with a
    // lookup in the table.
    menus().clear();
}

// ---------------------------------------------------------------------------
// 6. Choosing an item by its path
// ---------------------------------------------------------------------------

namespace {

// "File/Open" gives "File" and "Open". The result has at least one part, possibly empty, and a
// slash at the end adds an empty one. Items with a slash in their text cannot be named.
std::vector<std::string> split_path(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // For the last part slash is npos, and substr cuts the oversized count at the end of the
        // string.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return parts;
}

} // namespace

// Checks the path, then starts the choice with a click on the bar item. True means that the click
// was given, not that the command has run. On failure `error` says why and no input has been sent.
bool choose_menu_path(HWND main, const std::string& path, std::string& error) {
    const std::vector<std::string> parts = split_path(path);
    Menu* bar = menu_of(window_menu(main));
    if (!bar) {
        error = "menu: the main window has no menu";
        return false;
    }
    // Check the whole path against the menu as it stands.
    Menu* m = bar;
    const MenuItem* first = nullptr;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const MenuItem* found = nullptr;
        for (const MenuItem& item : m->items) {
            if (!(item.flags & MF_SEPARATOR) && plain(item.text) == parts[k]) {
                found = &item;
                break;
            }
        }
        if (!found) {
            error = "menu: no item \"" + parts[k] + "\" in \"" + path + "\"";
            return false;
        }
        if (k == 0) {
            first = found;
        }
        const bool last = k + 1 == parts.size();
        // Every part but the last must open a popup. The last may be a popup item too, which is
        // then opened and left open.
        if (!last && !(found->flags & MF_POPUP)) {
            error = "menu: \"" + parts[k] + "\" opens no popup";
            return false;
        }
        if (!last) {
            m = menu_of(found->popup);
            if (!m) {
                error = "menu: \"" + parts[k] + "\" has no popup";
                return false;
            }
        }
    }
    // The first part is clicked here, and the rest waits for script_step. It is stored before the
    // click, because the popup that click opens takes its next part from it.
    dialogs_state().menu_path.assign(parts.begin() + 1, parts.end());
    click_at(bar_item_screen_rect(main, *first));
    return true;
}

// Must run before a menu is shown: open_popup_level needs the class, and the window frame reaches
// the bar only through these hooks.
void register_menu_class() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = popup_proc;
    // Two bytes, room for one WORD handle at offset 0, which open_popup_level writes and
    // popup_proc reads.
    wc.cbWndExtra = 2; // the menu shown
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);

    MenuBarHooks hooks;
    hooks.height = bar_height;
    hooks.paint = bar_paint;
    hooks.nc_mouse = bar_nc_mouse;
    hooks.sys_command = bar_sys_command;
    hooks.load = bar_load;
    hooks.destroy = bar_destroy;
    set_menu_bar_hooks(hooks);
}

// Searches by command id through all nested popups. `holder` is the menu that directly holds the
// item, which may lie below `menu`. Both results are untouched when the answer is false.
bool menu_item_state(HMENU menu, UINT id, UINT& flags, HMENU& holder) {
    Found f = find_item(menu, id, MF_BYCOMMAND);
    if (!f.menu) {
        return false;
    }
    flags = f.menu->items[f.index].flags;
    holder = f.handle;
    return true;
}

// Finds the menu and position from which `popup` hangs, going depth first from `root`. The outputs
// are written only on success, and `root` itself is not found unless some item opens it.
bool popup_parent(HMENU root, HMENU popup, HMENU& parent, int& pos) {
    Menu* m = menu_of(root);
    if (!m) {
        return false;
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        if (!(item.flags & MF_POPUP)) {
            continue;
        }
        if (item.popup == popup) {
            parent = root;
            pos = static_cast<int>(i);
            return true;
        }
        if (popup_parent(item.popup, popup, parent, pos)) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::user

// ---------------------------------------------------------------------------
// The classic functions
// ---------------------------------------------------------------------------

using namespace corvane::user;

BOOL WINAPI TrackPopupMenu(HMENU hmenu, UINT fuFlags, int x, int y, int nReserved, HWND hwnd,
                           const RECT FAR* lprc) {
    (void)nReserved;
    (void)lprc;
    if (!menu_of(hmenu) || !IsWindow(hwnd)) {
        return FALSE;
    }
    // Sent before the Tracker is made, so the owner can adjust the items before they are laid out.
    SendMessage(hwnd, WM_INITMENUPOPUP, hmenu.value(), 0);
    Tracker t(hwnd, hmenu, POINT{x, y}, fuFlags);
    // A negative key state means the button is down. The menu then follows that press, and letting
    // go on an item chooses it. Otherwise it starts in keyboard mode with its first item
    // highlighted.
    const bool mouse = (GetKeyState(VK_LBUTTON) < 0) || (GetKeyState(VK_RBUTTON) < 0);
    const UINT id = t.run(-1, mouse ? Start::Mouse : Start::KeyOpen);
    post_choice(hwnd, id, t.chosen_system());
    // TRUE says only that the menu was tracked. The choice arrives as a posted message, and
    // closing the menu without one gives TRUE as well.
    return TRUE;
}
