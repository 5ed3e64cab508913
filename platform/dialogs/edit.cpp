// The Edit class: single-line edit controls, and multi-line ones without word wrap.
//
// Sections:
//   1. State and geometry (lines, caret position, hit testing, scrolling)
//   2. Painting
//   3. Changes: typing, deleting, the clipboard, with EN_UPDATE and EN_CHANGE
//   4. The window procedure
//
// The text and selection live in an EditBuffer. Typed characters arrive as
// WM_CHAR, so a subclass that filters WM_CHAR filters typing; pasting (Ctrl+V,
// Shift+Insert, WM_PASTE) goes straight to the buffer.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clipboard.h"
#include "control_base.h"
#include "control_common.h"
#include "corvane/dialogs/control_look.h"
#include "edit.h"
#include "edit_buffer.h"
#include "windows.h"

namespace corvane::user {

namespace {

// ---------------------------------------------------------------------------
// 1. State and geometry
// ---------------------------------------------------------------------------

constexpr int kMarginX = 2;
constexpr int kMarginY = 2;

// What a control keeps beside its window style, which is read afresh from the window whenever it
// matters. The horizontal scroll is in pixels and the vertical one in whole lines; painting, hit
// testing and caret placement must apply both alike, or the text, the mouse and the caret would
// disagree. The widths and the mark are a cache that const paths refresh too.
struct EditData {
    EditBuffer buf;
    HFONT font;
    int scroll_x = 0; // pixels of the text scrolled out at the left
    int top_line = 0; // first visible line (multi-line)
    bool focused = false;
    bool mouse_down = false;
    // Zero shows the text itself. Any other value stands in for each character when measuring and
    // painting, while the buffer keeps the real text.
    char password = 0;
    // The characters' widths in the font they were measured in: measuring
    // a position is adding up widths, never laying out the text before it.
    std::array<int, 256> advance{};
    bool measured = false;
    HFONT measured_font;
    // The last position measured: a nearby one is measured from it.
    struct Mark {
        // x is the distance in pixels from line_start to pos, before scrolling. The serial and the
        // password character record what it was measured for, so that x_of() can tell whether it
        // still holds.
        bool valid = false;
        std::size_t pos = 0;
        std::size_t line_start = 0;
        int x = 0;
        std::uint64_t serial = 0;
        char password = 0;
    } mark;
};

// Looking a window up here again after a notification tells whether its control is still there; a
// null result means that references to its data must no longer be used.
ControlTable<EditData> g_edits;

LONG style_of(HWND hwnd) {
    return static_cast<LONG>(GetWindowLong(hwnd, GWL_STYLE));
}

bool multiline(HWND hwnd) {
    return style_of(hwnd) & ES_MULTILINE;
}

// What is shown: the text, or as many password characters.
std::string shown(const EditData& e, std::size_t from, std::size_t to) {
    if (e.password) {
        return std::string(to - from, e.password);
    }
    return e.buf.text().substr(from, to - from);
}

// The width of each character as shown, from a DC with the control's font.
const std::array<int, 256>& advances(HDC dc, const EditData& e) {
    // Painting and measuring take the control as const, yet may be the first to need the widths.
    // The mark holds pixels of the old font, so it has to be dropped together with the old widths.
    auto& m = const_cast<EditData&>(e);
    if (!m.measured || m.measured_font != m.font) {
        GetCharWidth(dc, 0, 255, m.advance.data());
        m.measured = true;
        m.measured_font = m.font;
        m.mark.valid = false;
    }
    return m.advance;
}

int char_width(const std::array<int, 256>& advance, const EditData& e, std::size_t pos) {
    const char c = e.password ? e.password : e.buf.text()[pos];
    // Without the cast a character from 0x80 up could index below the array: 0xE9 as a signed char
    // is -23, but as an unsigned one 233.
    return advance[static_cast<unsigned char>(c)];
}

// Adds the cached widths as they stand and needs no DC, so advances() must have run before. A
// valid mark is proof enough of that, which is what keep_mark_before() relies on.
int sum_widths(const EditData& e, std::size_t from, std::size_t to) {
    int w = 0;
    for (std::size_t i = from; i < to; ++i) {
        w += char_width(e.advance, e, i);
    }
    return w;
}

// The width of the text shown from `from` to `to`.
int width_between(HDC dc, const EditData& e, std::size_t from, std::size_t to) {
    advances(dc, e);
    return sum_widths(e, from, to);
}

// Before the text changes from `from` on: the last position measured moves
// back to `from` where it lies after it, so that it stays good.
void keep_mark_before(EditData& e, std::size_t from) {
    EditData::Mark& m = e.mark;
    // A mark at or before the change needs no move, and one whose line starts after the change
    // cannot be carried back along its line. A mark that is already stale is left for x_of() to
    // reject.
    if (!m.valid || m.serial != e.buf.serial() || m.password != e.password || from >= m.pos ||
        from < m.line_start) {
        return;
    }
    // Has to run while the old text is still in the buffer, since the widths being taken off are
    // those of the old characters. With a mark at 10 and x 80, a change from 7 on and characters 8
    // wide, the mark becomes position 7 with x 56.
    m.x -= sum_widths(e, from, m.pos);
    m.pos = from;
}

// Start offsets of the lines.
std::vector<std::size_t> line_starts(const EditData& e) {
    // There is at least one line, even for an empty text, so callers may index the first entry.
    // "ab\r\ncd" gives 0 and 4, and a text that ends in a line break has an empty last line.
    std::vector<std::size_t> starts{0};
    const std::string& t = e.buf.text();
    for (std::size_t i = t.find('\n'); i != std::string::npos; i = t.find('\n', i + 1)) {
        starts.push_back(i + 1);
    }
    return starts;
}

std::size_t line_of(const EditData& e, std::size_t pos) {
    const std::string& t = e.buf.text();
    return static_cast<std::size_t>(std::count(
        t.begin(), t.begin() + static_cast<std::ptrdiff_t>(std::min(pos, t.size())), '\n'));
}

RECT format_rect(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    const int h = line_height(dc);
    // A single line is centred but never more than kMarginY from the top: with a line height of
    // 16, a client height of 18 gives 1 and one of 24 gives 2 rather than 4. A control lower than
    // its font starts at 0 instead of above its edge.
    const int top = multiline(hwnd) ? kMarginY / 2 : std::clamp((r.bottom - h) / 2, 0, kMarginY);
    return RECT{r.left + kMarginX, r.top + top,
                std::max<int>(r.left + kMarginX, r.right - kMarginX), r.bottom};
}

// Client x of a position on its line, before scrolling: measured from the
// last position measured when the text between them is unchanged and on one
// line, so that each key typed measures only what it moved.
int x_of(HDC dc, const EditData& e, std::size_t pos) {
    advances(dc, e);
    auto& mark = const_cast<EditData&>(e).mark;
    const EditBuffer& b = e.buf;
    // The mark survives exactly one change of the text, and just when that change began at or
    // after it, as the characters before it are then untouched. This is why the editing functions
    // call keep_mark_before() first: it brings the mark to where this test can pass.
    const bool good = mark.valid && mark.password == e.password && mark.pos <= b.size() &&
                      (mark.serial == b.serial() ||
                       (mark.serial == b.previous_serial() && b.last_change_from() >= mark.pos));
    const std::size_t lo = std::min(pos, mark.pos), hi = std::max(pos, mark.pos);
    int x = 0;
    std::size_t start = 0;
    // No line feed between the two positions means that they share a line and differ by the widths
    // between them. When find() meets none it gives npos, which passes the comparison as well.
    // From a mark at 10 with x 80, position 12 with characters 8 wide is 80 + 16 = 96.
    if (good && b.text().find('\n', lo) >= hi) {
        const int d = width_between(dc, e, lo, hi);
        x = pos >= mark.pos ? mark.x + d : mark.x - d;
        start = mark.line_start;
    } else {
        // The slow path measures from the start of the line and sets the mark anew, so that the
        // next call nearby is quick again.
        start = b.line_start(pos);
        x = width_between(dc, e, start, pos);
    }
    mark = EditData::Mark{true, pos, start, x, b.serial(), e.password};
    return x;
}

// The position nearest to client x on a line.
std::size_t hit_on_line(HDC dc, const EditData& e, std::size_t start, std::size_t end, int x) {
    const auto& advance = advances(dc, e);
    int prev = 0;
    for (std::size_t i = start; i < end; ++i) {
        const int w = prev + char_width(advance, e, i);
        // The boundary is the middle of the character. For one reaching from 0 to 8 the limit is
        // (0 + 8 + 1) / 2 = 4: x 3 lands before it and x 4 goes on to the next. An x past the last
        // character gives the end of the line.
        if (x < (prev + w + 1) / 2) {
            return i;
        }
        prev = w;
    }
    return end;
}

std::size_t hit(HWND hwnd, HDC dc, const EditData& e, POINT pt) {
    const RECT fr = format_rect(hwnd, dc);
    std::size_t line = 0;
    const auto starts = line_starts(e);
    if (multiline(hwnd)) {
        const int row = (pt.y - fr.top) / line_height(dc) + e.top_line;
        line =
            static_cast<std::size_t>(std::clamp<int>(row, 0, static_cast<int>(starts.size()) - 1));
    }
    const std::size_t start = starts[line];
    const std::size_t end = e.buf.line_end(start);
    return hit_on_line(dc, e, start, end, pt.x - fr.left + e.scroll_x);
}

int visible_lines(HWND hwnd, HDC dc) {
    const RECT fr = format_rect(hwnd, dc);
    // Counts whole lines, so 50 pixels hold three lines of 16. The minimum of one keeps Page Up
    // and Page Down moving in a control too low for a full line.
    return std::max(1, static_cast<int>((fr.bottom - fr.top) / line_height(dc)));
}

// Scrolls so that the caret can be seen; answers whether anything moved.
bool scroll_to_caret(HWND hwnd, HDC dc, EditData& e) {
    const RECT fr = format_rect(hwnd, dc);
    const int width = fr.right - fr.left;
    const int cx = x_of(dc, e, e.buf.caret());
    const int old_x = e.scroll_x, old_top = e.top_line;
    const bool horizontal = style_of(hwnd) & ES_AUTOHSCROLL;
    // Scrolling goes a quarter of the width beyond what is needed, so that the next few keys need
    // no scrolling. With a width of 100 and no scroll, a caret at 150 gives 150 - 100 + 1 + 25 =
    // 76 and shows at 74. Going back to 40 gives 40 - 25 = 15.
    if (horizontal || multiline(hwnd)) {
        if (cx < e.scroll_x) {
            e.scroll_x = std::max(0, cx - width / 4);
        } else if (cx > e.scroll_x + width - 1) {
            e.scroll_x = cx - width + 1 + width / 4;
        }
    }
    if (multiline(hwnd)) {
        const int line = static_cast<int>(line_of(e, e.buf.caret()));
        const int rows = visible_lines(hwnd, dc);
        if (line < e.top_line) {
            e.top_line = line;
        } else if (line >= e.top_line + rows) {
            e.top_line = line - rows + 1;
        }
    }
    return old_x != e.scroll_x || old_top != e.top_line;
}

void place_caret(HWND hwnd, HDC dc, const EditData& e) {
    // The caret is shared between windows, so a control without the focus must leave it alone.
    if (!e.focused) {
        return;
    }
    const RECT fr = format_rect(hwnd, dc);
    const int line = multiline(hwnd) ? static_cast<int>(line_of(e, e.buf.caret())) - e.top_line : 0;
    SetCaretPos(fr.left + x_of(dc, e, e.buf.caret()) - e.scroll_x, fr.top + line * line_height(dc));
}

// The caret moved or the selection changed: scroll, repaint, move the caret.
void caret_moved(HWND hwnd, EditData& e) {
    const WindowDC fdc(hwnd, font_or_system(e.font));
    scroll_to_caret(hwnd, fdc.dc(), e);
    // The old and the new selection may lie anywhere in the text, so the whole client area is
    // repainted. Erasing first is not asked for because paint() fills the background itself.
    InvalidateRect(hwnd, nullptr, FALSE);
    place_caret(hwnd, fdc.dc(), e);
}

// ---------------------------------------------------------------------------
// 2. Painting
// ---------------------------------------------------------------------------

void paint_run(HDC dc, const EditData& e, int x, int y, int h, std::size_t from, std::size_t to,
               bool selected) {
    if (from >= to) {
        return;
    }
    const std::string s = shown(e, from, to);
    if (selected) {
        // Text is drawn with a transparent background, so the highlight has to be filled in before
        // the characters go on top.
        const RECT r{x, y, x + width_between(dc, e, from, to), y + h};
        FillRect(dc, &r, sys_color_brush(COLOR_HIGHLIGHT));
        const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, x, y, s.data(), static_cast<int>(s.size()));
        SetTextColor(dc, old);
    } else {
        TextOut(dc, x, y, s.data(), static_cast<int>(s.size()));
    }
}

// Paints what of a line reaches into the clip box: the characters from the
// first one that reaches its left edge to the last one that reaches its
// right edge, with a widest character to spare on each side for ink that
// overhangs its cell.
void paint_line(HDC dc, const EditData& e, int x0, int y, int h, std::size_t a, std::size_t b,
                const RECT& clip, int spare, bool show_sel) {
    const auto& advance = advances(dc, e);
    const int left = clip.left - spare;
    // From the caret when it is on this line (it is most often in view),
    // back to a character that starts left of the clip box, then on to the
    // first that reaches into it.
    const std::size_t caret = e.buf.caret();
    // Any position on the line whose x is known would do as a start. With the caret on another
    // line the walk begins at the line's own start, where the x is simply x0.
    std::size_t i = caret >= a && caret <= b ? caret : a;
    int x = x0 + (i == a ? 0 : x_of(dc, e, i));
    // With characters 10 wide, a clip edge at 100 and 12 to spare, the limit is 88. From a caret
    // at 130 the walk goes back through 120, 110, 100 and 90 and stops at 80, the first start left
    // of the limit.
    while (i > a && x >= left) {
        x -= char_width(advance, e, --i);
    }
    while (i < b && x + char_width(advance, e, i) < left) {
        x += char_width(advance, e, i++);
    }
    std::size_t j = i;
    // The end is found by the same widths, so a long line costs no more text output than the part
    // near the clip box.
    for (int right = x; j < b && right <= clip.right + spare; ++j) {
        right += char_width(advance, e, j);
    }
    const std::size_t s0 = e.buf.sel_start(), s1 = e.buf.sel_end();
    if (!show_sel || s1 <= i || s0 >= j) {
        paint_run(dc, e, x, y, h, i, j, false);
        return;
    }
    // The selection is cut down to the visible run, which then falls into up to three pieces:
    // before, inside and after it. paint_run() skips the empty ones, so a selection covering the
    // whole run needs no case of its own.
    const std::size_t m0 = std::max(i, s0), m1 = std::min(j, s1);
    paint_run(dc, e, x, y, h, i, m0, false);
    paint_run(dc, e, x + width_between(dc, e, i, m0), y, h, m0, m1, true);
    paint_run(dc, e, x + width_between(dc, e, i, m1), y, h, m1, j, false);
}

void paint(HWND hwnd, HDC dc, const EditData& e) {
    RECT client;
    GetClientRect(hwnd, &client);
    // Asked for before the text colour is set below, so that in a disabled control the grey wins
    // over a colour chosen while answering CTLCOLOR_EDIT.
    HBRUSH ground = control_ctlcolor(hwnd, dc, CTLCOLOR_EDIT);
    FillRect(dc, &client, ground);
    const SelectScope font(dc, font_or_system(e.font));
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old_color = 0;
    const bool enabled = IsWindowEnabled(hwnd);
    if (!enabled) {
        old_color = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    const RECT fr = format_rect(hwnd, dc);
    const int h = line_height(dc);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    RECT clip;
    // Read after the intersection, so it is the part of the client area that really needs
    // painting; paint_line() uses it to leave out characters that would not show.
    GetClipBox(dc, &clip);
    const bool show_sel = (e.focused || (style_of(hwnd) & ES_NOHIDESEL)) && e.buf.has_selection();
    const auto starts = line_starts(e);
    const int first = multiline(hwnd) ? e.top_line : 0;
    // One row more than fits whole, for the line cut off at the bottom edge. The count of lines
    // bounds it, so the loop does not index past the last start.
    const int last = multiline(hwnd) ? std::min<int>(static_cast<int>(starts.size()),
                                                     first + visible_lines(hwnd, dc) + 1)
                                     : 1;
    for (int line = first; line < last; ++line) {
        const std::size_t a = starts[line];
        const int y = fr.top + (line - first) * h;
        paint_line(dc, e, fr.left - e.scroll_x, y, h, a, e.buf.line_end(a), clip,
                   tm.tmMaxCharWidth + tm.tmOverhang, show_sel);
    }
    RestoreDC(dc, saved);
    if (!enabled) {
        SetTextColor(dc, old_color);
    }
    SetBkMode(dc, old_mode);
}

// ---------------------------------------------------------------------------
// 3. Changes
// ---------------------------------------------------------------------------

// What a change from position `from` on makes look different, when nothing
// scrolled: the rest of its line, and for a multi-line control the lines
// below it (a line break may have come or gone).
RECT changed_rect(HWND hwnd, HDC dc, const EditData& e, std::size_t from) {
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT fr = format_rect(hwnd, dc);
    RECT r = client;
    // Left of the change nothing moved, so the repaint begins at its x. This holds just while the
    // scroll position is the same as at the last paint, which is why text_changed() takes the
    // whole client area after scrolling.
    r.left = std::max<int>(client.left, fr.left + x_of(dc, e, from) - e.scroll_x);
    if (multiline(hwnd)) {
        const int row = static_cast<int>(line_of(e, from)) - e.top_line;
        r.top = std::max<int>(client.top, fr.top + row * line_height(dc));
        if (r.top > client.top) {
            r.left = client.left; // the line above may lose ink that overhung
        }
    }
    return r;
}

// After the text changed from position `from` on: scroll, tell the parent,
// show it, tell the parent again.
void text_changed(HWND hwnd, std::size_t from = 0) {
    EditData* e = g_edits.get(hwnd);
    RECT changed;
    {
        // The inner block ends the use of the DC before the parent is told anything, since its
        // handlers may run code that draws in this window or destroys it.
        const WindowDC fdc(hwnd, font_or_system(e->font));
        const bool scrolled = scroll_to_caret(hwnd, fdc.dc(), *e);
        // The change may have shortened the text, and the position is about to be measured in the
        // new one.
        from = std::min(from, e->buf.size());
        if (scrolled || from == 0) {
            GetClientRect(hwnd, &changed);
        } else {
            changed = changed_rect(hwnd, fdc.dc(), *e, from);
        }
    }
    notify_parent(hwnd, EN_UPDATE);
    // The handler of EN_UPDATE may have destroyed the control, so the pointer is fetched again;
    // the same is done after UpdateWindow, which sends WM_PAINT at once.
    if (!(e = g_edits.get(hwnd))) {
        return;
    }
    InvalidateRect(hwnd, &changed, FALSE);
    UpdateWindow(hwnd);
    if ((e = g_edits.get(hwnd)) != nullptr) {
        const WindowDC fdc(hwnd, font_or_system(e->font));
        place_caret(hwnd, fdc.dc(), *e);
    }
    notify_parent(hwnd, EN_CHANGE);
}

// Without ES_AUTOHSCROLL a single line may not grow past the control's width.
bool fits(HWND hwnd, EditData& e) {
    if (multiline(hwnd) || (style_of(hwnd) & ES_AUTOHSCROLL)) {
        return true;
    }
    const WindowDC fdc(hwnd, font_or_system(e.font));
    const RECT fr = format_rect(hwnd, fdc.dc());
    // One pixel is kept free for the caret, which is one pixel wide: a formatting width of 50
    // takes text up to 49.
    return width_between(fdc.dc(), e, 0, e.buf.size()) <= fr.right - fr.left - 1;
}

bool read_only(HWND hwnd) {
    return style_of(hwnd) & ES_READONLY;
}

void type_char(HWND hwnd, EditData& e, char c) {
    const LONG style = style_of(hwnd);
    if (style & ES_UPPERCASE) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (style & ES_LOWERCASE) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Only a control that cannot scroll may have to take the key back.
    const bool bounded = !multiline(hwnd) && !(style & ES_AUTOHSCROLL);
    // The copy costs time in proportion to the text, so it is made just where the key may have to
    // be undone because the result is too wide. It brings back the selection as well as the text.
    const std::optional<EditBuffer> before =
        bounded ? std::optional<EditBuffer>(e.buf) : std::nullopt;
    const std::size_t from = e.buf.sel_start();
    keep_mark_before(e, from);
    // The order matters: the character goes in first and is measured in place, because its width
    // counts together with the rest of the line and with what it replaced.
    if (!e.buf.type_char(c) || (bounded && !fits(hwnd, e))) {
        if (before) {
            e.buf = *before;
        }
        notify_parent(hwnd, EN_MAXTEXT);
        return;
    }
    text_changed(hwnd, from);
}

void replace_selection(HWND hwnd, EditData& e, const std::string& text) {
    keep_mark_before(e, e.buf.sel_start());
    const EditBuffer before = e.buf;
    bool whole = e.buf.replace_selection(text);
    // Takes characters off the end of the inserted text until the line fits. The bound on the
    // caret stops it at the start of the old selection, so text that stood before the insertion is
    // not eaten. Of a pasted "abcdef" with room for four, "abcd" stays and the parent gets
    // EN_MAXTEXT.
    while (!fits(hwnd, e) && e.buf.caret() > before.sel_start()) {
        e.buf.erase_back();
        whole = false;
    }
    if (!whole) {
        notify_parent(hwnd, EN_MAXTEXT);
        // The EN_MAXTEXT handler may have destroyed the control, and the code below still uses its
        // buffer.
        if (!(g_edits.get(hwnd))) {
            return;
        }
    }
    // Compares the texts, not what was asked for: an empty replacement without a selection, or one
    // trimmed away entirely, sends no EN_UPDATE or EN_CHANGE.
    if (e.buf.text() != before.text()) {
        text_changed(hwnd, before.sel_start());
    } else {
        caret_moved(hwnd, e);
    }
}

void copy(HWND hwnd, const EditData& e) {
    // With a password character set, nothing is put on the clipboard.
    if (e.buf.has_selection() && !e.password) {
        set_clipboard_text(hwnd, e.buf.selected_text());
    }
}

void cut(HWND hwnd, EditData& e) {
    if (!e.buf.has_selection() || read_only(hwnd)) {
        return;
    }
    // The copy comes first because the replacement removes the selected text from the buffer.
    copy(hwnd, e);
    replace_selection(hwnd, e, {});
}

void paste(HWND hwnd, EditData& e) {
    std::string text;
    if (read_only(hwnd) || !clipboard_text(hwnd, text)) {
        return;
    }
    replace_selection(hwnd, e, text);
}

void clear(HWND hwnd, EditData& e) {
    if (e.buf.has_selection() && !read_only(hwnd)) {
        replace_selection(hwnd, e, {});
    }
}

void erase(HWND hwnd, EditData& e, bool forward) {
    if (read_only(hwnd)) {
        return;
    }
    // A Backspace takes at most a line break of two characters before the caret.
    const std::size_t caret = e.buf.caret();
    // The mark has to be moved before it is known how much will go, so the farthest possible start
    // is taken: the selection's start, the caret for Delete, or two characters back for Backspace.
    // At caret 1 the minimum keeps the subtraction from wrapping below zero.
    keep_mark_before(e, e.buf.has_selection() || forward ? e.buf.sel_start()
                                                         : caret - std::min<std::size_t>(caret, 2));
    // When nothing was erased, as with Backspace at the start of the text, the parent hears
    // nothing. Otherwise the caret now stands where the text closed up, which is where the repaint
    // begins.
    if (forward ? e.buf.erase_forward() : e.buf.erase_back()) {
        text_changed(hwnd, e.buf.caret());
    }
}

void move_vertical(HWND hwnd, EditData& e, int lines, Extend extend) {
    const WindowDC fdc(hwnd, font_or_system(e.font));
    const auto starts = line_starts(e);
    // The caret keeps its pixel position rather than its character count, as characters differ in
    // width. It is taken from the current caret at each call.
    const int x = x_of(fdc.dc(), e, e.buf.caret());
    const int line = std::clamp<int>(static_cast<int>(line_of(e, e.buf.caret())) + lines, 0,
                                     static_cast<int>(starts.size()) - 1);
    const std::size_t a = starts[line];
    e.buf.set_caret(hit_on_line(fdc.dc(), e, a, e.buf.line_end(a), x), extend);
}

void key_down(HWND hwnd, EditData& e, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const Extend ext = shift ? Extend::Yes : Extend::No;
    const bool ml = multiline(hwnd);
    // Cases that only move the caret break out to the common caret_moved() below. Those that edit,
    // copy or do nothing return, because the editing functions update the screen themselves and
    // may have notified a parent that destroyed the control.
    switch (vk) {
    case VK_LEFT:
        ctrl ? e.buf.move_word_left(ext) : e.buf.move_left(ext);
        break;
    case VK_RIGHT:
        ctrl ? e.buf.move_word_right(ext) : e.buf.move_right(ext);
        break;
    case VK_UP:
        // In a single-line control the up and down arrows act as left and right.
        ml ? move_vertical(hwnd, e, -1, ext) : e.buf.move_left(ext);
        break;
    case VK_DOWN:
        ml ? move_vertical(hwnd, e, 1, ext) : e.buf.move_right(ext);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (!ml) {
            return;
        } else {
            const WindowDC fdc(hwnd, font_or_system(e.font));
            const int rows = visible_lines(hwnd, fdc.dc());
            move_vertical(hwnd, e, vk == VK_PRIOR ? -rows : rows, ext);
        }
        break;
    case VK_HOME:
        (ml && ctrl) ? e.buf.set_caret(0, ext) : e.buf.move_home(ext);
        break;
    case VK_END:
        (ml && ctrl) ? e.buf.set_caret(e.buf.size(), ext) : e.buf.move_end(ext);
        break;
    case VK_DELETE:
        if (shift) {
            cut(hwnd, e);
        } else {
            erase(hwnd, e, true);
        }
        return;
    case VK_INSERT:
        if (shift) {
            paste(hwnd, e);
        } else if (ctrl) {
            copy(hwnd, e);
        } else {
            e.buf.toggle_overtype();
        }
        return;
    default:
        return;
    }
    caret_moved(hwnd, e);
}

void char_typed(HWND hwnd, EditData& e, unsigned char c) {
    switch (c) {
    case 0x08:
        erase(hwnd, e, false);
        return;
    case 0x03: // Ctrl+C
        copy(hwnd, e);
        return;
    case 0x16: // Ctrl+V
        paste(hwnd, e);
        return;
    case 0x18: // Ctrl+X
        cut(hwnd, e);
        return;
    case 0x1A: // Ctrl+Z
        // Undo may alter the text at any place, so text_changed() is called without a position and
        // repaints the whole control.
        if (!read_only(hwnd) && e.buf.undo()) {
            text_changed(hwnd);
        }
        return;
    case '\r':
        if (multiline(hwnd) && !read_only(hwnd)) {
            // Stored as two characters, but lines are split at the line feed alone. Going through
            // replace_selection() makes Enter overwrite a selection, as any other key does.
            replace_selection(hwnd, e, "\r\n");
        }
        return;
    case '\t':
        if (multiline(hwnd) && !read_only(hwnd)) {
            type_char(hwnd, e, '\t');
        }
        return;
    default:
        // Control characters without a case above are dropped here; a line feed typed as
        // Ctrl+Enter is one of them.
        if (c >= 0x20 && !read_only(hwnd)) {
            type_char(hwnd, e, static_cast<char>(c));
        }
        return;
    }
}

// ---------------------------------------------------------------------------
// 4. The window procedure
// ---------------------------------------------------------------------------

POINT point_of(LPARAM lParam) {
    // The words are taken as signed because with the mouse captured the pointer may be left of or
    // above the window: 0xFFFB is -5, not 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// Both scroll positions belong to the old text and would point into nowhere in a shorter one, so
// they go back to the start. Telling the parent is left to the caller, which lets creation set a
// text without notifications.
void set_text(EditData& e, LPCSTR text) {
    e.buf.set_text(text ? text : "");
    e.scroll_x = 0;
    e.top_line = 0;
}

// The EM_ messages and WM_UNDO.
LRESULT edit_command(HWND hwnd, EditData& e, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_UNDO:
    case EM_UNDO:
        if (e.buf.undo()) {
            text_changed(hwnd);
            return TRUE;
        }
        return FALSE;
    case EM_CANUNDO:
        return e.buf.can_undo();
    case EM_EMPTYUNDOBUFFER:
        e.buf.empty_undo();
        return 0;
    case EM_GETSEL:
        // The start goes in the low word and the end in the high word, so 3 to 7 comes back as
        // 0x00070003.
        return MAKELRESULT(static_cast<WORD>(e.buf.sel_start()),
                           static_cast<WORD>(e.buf.sel_end()));
    case EM_SETSEL: {
        const WORD start = LOWORD(lParam), end = HIWORD(lParam);
        // A start of 0xFFFF drops the selection and leaves the caret where it is; an end of 0xFFFF
        // stands for the end of the text. So 0 and 0xFFFF together select everything.
        if (start == 0xFFFF) {
            e.buf.set_caret(e.buf.caret(), Extend::No);
        } else {
            e.buf.set_selection(start, end == 0xFFFF ? e.buf.size() : end);
        }
        caret_moved(hwnd, e);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<LPCSTR>(lParam);
        replace_selection(hwnd, e, text ? text : "");
        return 0;
    }
    case EM_LIMITTEXT:
        e.buf.set_limit(wParam);
        return 0;
    case EM_GETMODIFY:
        return e.buf.modified();
    case EM_SETMODIFY:
        e.buf.set_modified(wParam != 0);
        return 0;
    case EM_SETPASSWORDCHAR:
        e.password = static_cast<char>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(e.password);
    case EM_SETREADONLY: {
        const LONG style = style_of(hwnd);
        // The style bit is the one place where this state is kept. read_only() asks the window for
        // it each time, so the change counts from the next message on.
        SetWindowLong(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        return TRUE;
    }
    case EM_GETRECT: {
        if (!lParam) {
            return 0;
        }
        const WindowDC fdc(hwnd, font_or_system(e.font));
        *reinterpret_cast<RECT*>(lParam) = format_rect(hwnd, fdc.dc());
        return 0;
    }
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(line_starts(e).size());
    case EM_GETFIRSTVISIBLELINE:
        return e.top_line;
    case EM_LINEFROMCHAR: {
        const std::size_t pos = wParam == 0xFFFF ? e.buf.caret() : wParam;
        return static_cast<LRESULT>(line_of(e, std::min(pos, e.buf.size())));
    }
    case EM_LINEINDEX: {
        const auto starts = line_starts(e);
        // 0xFFFF asks for the line with the caret. A line past the last gives -1, which no real
        // offset can be.
        const std::size_t line = wParam == 0xFFFF ? line_of(e, e.buf.caret()) : wParam;
        return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
    }
    case EM_LINELENGTH: {
        const std::size_t pos =
            wParam == 0xFFFF ? e.buf.caret() : std::min<std::size_t>(wParam, e.buf.size());
        const std::size_t a = e.buf.line_start(pos);
        return static_cast<LRESULT>(e.buf.line_end(a) - a);
    }
    case EM_GETLINE: {
        auto* out = reinterpret_cast<char*>(lParam);
        const auto starts = line_starts(e);
        if (!out || wParam >= starts.size()) {
            return 0;
        }
        // The caller puts the size of its buffer into the first two bytes, low byte first, so it
        // must be read before the copy overwrites it. The bytes 0x50 0x00 mean room for 80
        // characters. No terminating null is written; the caller goes by the returned count.
        const WORD room = static_cast<WORD>(static_cast<unsigned char>(out[0]) |
                                            (static_cast<unsigned char>(out[1]) << 8));
        const std::size_t a = starts[wParam];
        const std::size_t n = std::min<std::size_t>(room, e.buf.line_end(a) - a);
        e.buf.text().copy(out, n, a);
        return static_cast<LRESULT>(n);
    }
    case EM_LINESCROLL: {
        // Lines in the low word, characters (of average width) in the high word.
        const WindowDC fdc(hwnd, font_or_system(e.font));
        TEXTMETRIC tm{};
        GetTextMetrics(fdc.dc(), &tm);
        e.top_line = std::max(0, e.top_line + static_cast<SHORT>(LOWORD(lParam)));
        e.scroll_x =
            std::max(0, e.scroll_x + static_cast<SHORT>(HIWORD(lParam)) * tm.tmAveCharWidth);
        InvalidateRect(hwnd, nullptr, FALSE);
        place_caret(hwnd, fdc.dc(), e);
        return TRUE;
    }
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT edit_message(HWND hwnd, EditData& e, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const auto* m = reinterpret_cast<const MSG*>(lParam);
        // Enter normally presses a dialog's default button. Claiming this one message lets it
        // reach the control as a line break, but just when it is both multi-line and has
        // ES_WANTRETURN.
        if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN &&
            (style_of(hwnd) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN)) {
            code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_SETTEXT:
        // The buffer and scroll positions must be new before text_changed() measures the caret.
        // That call stays last because it notifies the parent.
        set_text(e, reinterpret_cast<LPCSTR>(lParam));
        DefWindowProc(hwnd, msg, wParam, lParam);
        text_changed(hwnd);
        return TRUE;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<char*>(lParam);
        if (!out || wParam == 0) {
            return 0;
        }
        // The size in wParam includes the terminating null: with 5, four characters are copied and
        // the null goes to out[4].
        const std::size_t n = std::min<std::size_t>(wParam - 1, e.buf.size());
        e.buf.text().copy(out, n);
        out[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(e.buf.size());
    case WM_SETFOCUS: {
        // Has to be set before place_caret(), which does nothing for a control without the focus.
        // A new caret starts out hidden, so it is put in place before it is shown.
        e.focused = true;
        const WindowDC fdc(hwnd, font_or_system(e.font));
        CreateCaret(hwnd, HBITMAP(), 1, line_height(fdc.dc()));
        place_caret(hwnd, fdc.dc(), e);
        ShowCaret(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        notify_parent(hwnd, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        e.focused = false;
        // Losing the focus in the middle of a drag ends the drag; otherwise the capture would stay
        // and later mouse moves would go on selecting.
        if (e.mouse_down) {
            e.mouse_down = false;
            ReleaseCapture();
        }
        DestroyCaret();
        InvalidateRect(hwnd, nullptr, FALSE);
        notify_parent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
            // Changing the focus sends messages to both windows and notifies the parent, so the
            // control may be gone by now. Comparing addresses also catches a new control made
            // under the same window handle.
            if (g_edits.get(hwnd) != &e) {
                return 0;
            }
        }
        SetCapture(hwnd);
        e.mouse_down = true;
        const WindowDC fdc(hwnd, font_or_system(e.font));
        const std::size_t pos = hit(hwnd, fdc.dc(), e, point_of(lParam));
        e.buf.set_caret(pos, (wParam & MK_SHIFT) ? Extend::Yes : Extend::No);
        caret_moved(hwnd, e);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.mouse_down) {
            const WindowDC fdc(hwnd, font_or_system(e.font));
            const std::size_t pos = hit(hwnd, fdc.dc(), e, point_of(lParam));
            // Moves within the same character leave the caret alone and so cause no repaint. The
            // selection's fixed end stays where the button went down, because the caret is set
            // with Extend::Yes.
            if (pos != e.buf.caret()) {
                e.buf.set_caret(pos, Extend::Yes);
                caret_moved(hwnd, e);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (e.mouse_down) {
            e.mouse_down = false;
            ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        const WindowDC fdc(hwnd, font_or_system(e.font));
        // Arrives because the class has CS_DBLCLKS. The first click has already moved the caret
        // here, and this widens it to the word.
        e.buf.select_word_at(hit(hwnd, fdc.dc(), e, point_of(lParam)));
        caret_moved(hwnd, e);
        return 0;
    }
    case WM_KEYDOWN:
        key_down(hwnd, e, wParam);
        return 0;
    case WM_CHAR:
        char_typed(hwnd, e, static_cast<unsigned char>(wParam));
        return 0;
    case WM_CUT:
        cut(hwnd, e);
        return 0;
    case WM_COPY:
        copy(hwnd, e);
        return 0;
    case WM_PASTE:
        paste(hwnd, e);
        return 0;
    case WM_CLEAR:
        clear(hwnd, e);
        return 0;
    default:
        break;
    }
    return edit_command(hwnd, e, msg, wParam, lParam);
}

void create_edit(HWND hwnd, EditData& e, const CREATESTRUCT& cs) {
    // The buffer has to be made for the right kind of control before it gets its text, so this
    // comes ahead of set_text().
    e.buf = EditBuffer(multiline(hwnd));
    if (style_of(hwnd) & ES_PASSWORD) {
        e.password = '*';
    }
    set_text(e, cs.lpszName);
}

void edit_font_changed(HWND hwnd, EditData& e) {
    // The caret's height is fixed when it is created, so a new font needs a new caret. The
    // character widths are not touched here: advances() notices the other font handle when it is
    // next asked.
    if (e.focused) {
        const WindowDC fdc(hwnd, font_or_system(e.font));
        DestroyCaret();
        CreateCaret(hwnd, HBITMAP(), 1, line_height(fdc.dc()));
        place_caret(hwnd, fdc.dc(), e);
        ShowCaret(hwnd);
    }
}

// Ties the functions above to the shared control code. Messages enter through edit_message(),
// which passes those it does not handle to edit_command() and from there to DefWindowProc.
constexpr ControlClass<EditData> kEdit{.create = create_edit,
                                       .font_changed = edit_font_changed,
                                       .paint = paint,
                                       .message = edit_message,
                                       .field_border = true,
                                       .class_name = "Edit",
                                       .class_style = CS_DBLCLKS | CS_GLOBALCLASS,
                                       .text_cursor = true};

} // namespace

void register_edit_class() {
    register_control<g_edits, kEdit>();
}

} // namespace corvane::user
