// The standard controls under the keyboard and the mouse: buttons, edits and
// the clipboard, list boxes, combo boxes, scroll bars and statics.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "dialogs_harness.h"

using namespace dialogs_test;

namespace {

// A plain parent window that records its children's notifications.
struct Note {
    int id;
    int code;
    bool operator==(const Note&) const = default;
};
// Filled by parent_proc in order of arrival. A test clears it midway when it wants the
// notifications of one step alone.
std::vector<Note> g_notes;
std::vector<std::pair<UINT, WPARAM>> g_scrolls;

LRESULT CALLBACK parent_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        // WM_COMMAND in its 16-bit layout: wParam is the control's id, and the high word of lParam
        // is the notification code.
        g_notes.push_back({wParam, HIWORD(lParam)});
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_scrolls.emplace_back(msg, wParam);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Gives each test a visible parent window whose procedure writes down what its children report. A
// test makes controls with child(), queues input with click, key, type or the raw calls, runs
// pump() so that it is handled, and then compares the control's state and codes_of() with what it
// expects.
class ControlsTest : public Platform {
protected:
    void SetUp() override {
        Platform::SetUp();
        // The two logs are globals and outlive a test, so each test has to start by emptying them.
        g_notes.clear();
        g_scrolls.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = parent_proc;
        // A system colour may stand where a class expects a brush, given as its index plus one.
        // Without the one, the colour with index 0 would read as no brush at all.
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszClassName = "Parent";
        RegisterClass(&wc);
        parent_ = CreateWindow("Parent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               HWND(), HMENU(), HINSTANCE(), nullptr);
        SetActiveWindow(parent_);
        pump();
    }
    HWND child(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
               int id) {
        // For a child window the menu parameter carries the control's id. It comes back in
        // WM_COMMAND, where codes_of() uses it to tell the controls apart.
        HWND w = CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent_,
                              HMENU(static_cast<WORD>(id)), HINSTANCE(), nullptr);
        // The font decides text widths and row heights, so positions written as plain numbers in
        // the tests, such as x = 60 in the double-click test, depend on it.
        SendMessage(w, WM_SETFONT, GetStockObject(ANSI_VAR_FONT).value(), FALSE);
        pump();
        return w;
    }
    // Keeps order and repeats, so comparing the result checks how often a notification came as
    // well as which ones came.
    std::vector<int> codes_of(int id) const {
        std::vector<int> out;
        for (const Note& n : g_notes) {
            if (n.id == id) {
                out.push_back(n.code);
            }
        }
        return out;
    }
    HWND parent_;
};

} // namespace

TEST_F(ControlsTest, ACheckBoxToggledByClickAndBySpace) {
    HWND box = child("Button", "&Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 10, 100, 16, 7);
    click(box, 5, 8);
    pump();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(GetFocus(), box) << "a click gives it the focus";
    key(VK_SPACE);
    pump();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(codes_of(7), (std::vector<int>{BN_CLICKED, BN_CLICKED}));

    // A press that leaves the button before the release does not click it.
    POINT p{5, 8};
    // The raw mouse calls take screen coordinates, so the point inside the box is converted first.
    ClientToScreen(box, &p);
    corvane::user::raw_mouse_move(p.x, p.y);
    corvane::user::raw_mouse_button(0, true);
    // The box is 100 wide and the press was at x = 5, so the release at x = 205 falls outside it.
    // The check stays 0 and the two earlier clicks remain the only ones.
    corvane::user::raw_mouse_move(p.x + 200, p.y);
    corvane::user::raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(codes_of(7).size(), 2u);
}

TEST_F(ControlsTest, PushButtonShowsThePressWhileSpaceIsHeld) {
    HWND b = child("Button", "Push", BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 80, 24, 8);
    SetFocus(b);
    // The key goes down and up in separate steps with a pump between them, so the state in the
    // middle can be seen: pushed already, but BN_CLICKED not sent before the release.
    corvane::user::raw_key(VK_SPACE, true);
    pump();
    // BM_GETSTATE returns several flags in one value, such as the focus, so only the pushed bit is
    // tested.
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_TRUE(codes_of(8).empty());
    corvane::user::raw_key(VK_SPACE, false);
    pump();
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(codes_of(8), std::vector<int>{BN_CLICKED});
}

TEST_F(ControlsTest, AutoRadioButtonsClearTheirGroup) {
    // WS_GROUP opens a group that lasts until the next control with that style: A and B form one
    // group, C starts another.
    HWND a = child("Button", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 80, 16, 1);
    HWND b = child("Button", "B", BS_AUTORADIOBUTTON, 10, 30, 80, 16, 2);
    HWND c = child("Button", "C", BS_AUTORADIOBUTTON | WS_GROUP, 10, 50, 80, 16, 3);
    // A and C both begin checked, one in each group. The click on B must then clear A and leave C
    // alone.
    SendMessage(a, BM_SETCHECK, 1, 0);
    SendMessage(c, BM_SETCHECK, 1, 0);
    click(b, 4, 8);
    pump();
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1) << "another group";
}

// ---------------------------------------------------------------------------
// Edit controls
// ---------------------------------------------------------------------------

namespace {

// The edit's own procedure, which no_digits calls for whatever it lets through. It has to be set
// before characters are typed.
WNDPROC g_edit_proc;

// Lets letters and control characters through, beeps at everything else.
LRESULT CALLBACK no_digits(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CHAR) {
        const unsigned c = wParam;
        // In "a1 B" the digit and the space (0x20, just outside the control range) are dropped
        // with a beep each, while Backspace (0x08) passes.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c < 0x20)) {
            MessageBeep(0);
            return 0;
        }
    }
    return CallWindowProc(g_edit_proc, hwnd, msg, wParam, lParam);
}

void put_on_clipboard(const std::string& text) {
    // One byte more than the text, for the NUL that lstrcpy writes after it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    lstrcpy(static_cast<char*>(GlobalLock(block)), text.c_str());
    GlobalUnlock(block);
    OpenClipboard(HWND());
    EmptyClipboard();
    // From here on the block belongs to the clipboard, so it is neither freed nor written to
    // afterwards.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

std::string clipboard() {
    std::string out;
    OpenClipboard(HWND());
    HGLOBAL block(GetClipboardData(CF_TEXT));
    // The text is copied out while the block is locked, because the block stays the clipboard's.
    // An empty result means either an empty text or a lock that gave null; callers cannot tell
    // which.
    if (const char* p = static_cast<const char*>(GlobalLock(block))) {
        out = p;
        GlobalUnlock(block);
    }
    CloseClipboard();
    return out;
}

} // namespace

TEST_F(ControlsTest, TypingGoesThroughWmCharAndPastingDoesNot) {
    HWND edit = child("Edit", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    // SetWindowLong returns the procedure it replaces, which is kept so that the filter can
    // forward to it.
    g_edit_proc = reinterpret_cast<WNDPROC>(
        SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(no_digits)));
    SetFocus(edit);
    // The count may already be above zero, so the test looks at the difference.
    const unsigned beeps = corvane::user::beep_count();
    type("a1 B");
    pump();
    EXPECT_EQ(text_of(edit), "aB");
    EXPECT_EQ(corvane::user::beep_count() - beeps, 2u);
    key(VK_BACK);
    pump();
    EXPECT_EQ(text_of(edit), "a") << "Backspace is a control character: it passes";
    put_on_clipboard("123");
    // Pasted digits would be refused if they arrived as WM_CHAR one by one. That they appear shows
    // the paste puts its text in directly, for Shift+Insert here and Ctrl+V below.
    key(VK_INSERT, Shift);
    pump();
    EXPECT_EQ(text_of(edit), "a123") << "pasted text bypasses the filter";
    key('V', Ctrl);
    pump();
    EXPECT_EQ(text_of(edit), "a123123");
    EXPECT_EQ(codes_of(5).back(), EN_CHANGE);
}

TEST_F(ControlsTest, EditKeysAndTheClipboard) {
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, unsigned>> keys;
        const char* text;
        const char* clip;
    };
    // Each case starts with the caret at 11, after "hello world", and an empty text on the
    // clipboard. In the second, Ctrl+Left goes to 6, the start of "world", and Backspace removes
    // the space at 5. Plain Delete and Backspace leave the clipboard empty; with a selection,
    // Shift+Delete cuts "ld" onto it.
    const Case cases[] = {
        {"Home then Delete", {{VK_HOME, None}, {VK_DELETE, None}}, "ello world", ""},
        {"Ctrl+Left then Backspace", {{VK_LEFT, Ctrl}, {VK_BACK, None}}, "helloworld", ""},
        {"Shift+Home then Ctrl+X", {{VK_HOME, Shift}, {'X', Ctrl}}, "", "hello world"},
        {"Shift+Ctrl+Left then Ctrl+C",
         {{VK_LEFT, Shift | Ctrl}, {'C', Ctrl}},
         "hello world",
         "world"},
        {"Shift+Left twice then Shift+Delete",
         {{VK_LEFT, Shift}, {VK_LEFT, Shift}, {VK_DELETE, Shift}},
         "hello wor",
         "ld"},
        {"Home, Shift+Right, Ctrl+Insert",
         {{VK_HOME, None}, {VK_RIGHT, Shift}, {VK_INSERT, Ctrl}},
         "hello world",
         "h"},
        {"Insert switches to overtype",
         {{VK_HOME, None}, {VK_INSERT, None}, {'J', Shift}},
         "Jello world",
         ""},
    };
    for (const Case& c : cases) {
        HWND edit = child("Edit", "hello world", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
        SetFocus(edit);
        // The start goes in the low word and the end in the high word. With both equal nothing is
        // selected and the caret stands at 11.
        SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(11, 11));
        put_on_clipboard("");
        for (const auto& [vk, mods] : c.keys) {
            key(vk, mods);
        }
        pump();
        EXPECT_EQ(text_of(edit), c.text) << c.name;
        EXPECT_EQ(clipboard(), c.clip) << c.name;
        // Each case gets an edit of its own, so text and selection cannot carry over to the next.
        DestroyWindow(edit);
    }
}

TEST_F(ControlsTest, EditLimitSelectionAndMouse) {
    HWND edit = child("Edit", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 150, 20, 5);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    g_notes.clear();
    // Seven characters against a limit of five: "f" and "g" are refused, and the refusal of "g"
    // makes EN_MAXTEXT the last notification.
    type("abcdefg");
    pump();
    EXPECT_EQ(text_of(edit), "abcde");
    EXPECT_EQ(codes_of(5).back(), EN_MAXTEXT);
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 3));
    // Replaces the characters from 1 up to 3, "bc", so "abcde" becomes "aXde".
    SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("X"));
    EXPECT_EQ(text_of(edit), "aXde");
    EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

    // A double click selects the word under the mouse.
    SetWindowText(edit, "one two");
    // x = 60 has to fall on "two" in the font that child() sets; another font could move it to a
    // different word.
    POINT p{60, 10};
    ClientToScreen(edit, &p);
    corvane::user::raw_mouse_move(p.x, p.y);
    // Two presses at one spot with no pump or movement between them, so that they count as a
    // double click.
    for (int i = 0; i < 2; ++i) {
        corvane::user::raw_mouse_button(0, true);
        corvane::user::raw_mouse_button(0, false);
    }
    pump();
    const LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
    // "one " takes the positions 0 to 3, so "two" runs from 4 up to 7.
    EXPECT_EQ(sel, MAKELRESULT(4, 7));
}

// ---------------------------------------------------------------------------
// List boxes and combo boxes
// ---------------------------------------------------------------------------

namespace {

std::vector<std::string> items_of(HWND list) {
    std::vector<std::string> out;
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        // LB_GETTEXT is given no buffer size, so an item must fit in 63 characters and its NUL.
        char buf[64] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        out.push_back(buf);
    }
    return out;
}

} // namespace

TEST_F(ControlsTest, ASortedListBox) {
    HWND list =
        child("Listbox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT, 10, 10, 120, 100, 6);
    // Mixed case on purpose: compared by bytes, "Banana" would come before "apple" and "Item 2"
    // before "item 1". The expected order shows that case is ignored.
    for (const char* s : {"Item 3", "item 1", "Banana", "Item 2", "apple"}) {
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    EXPECT_EQ(items_of(list),
              (std::vector<std::string>{"apple", "Banana", "item 1", "Item 2", "Item 3"}));
    // A start of -1 searches from the first item. Matching is by prefix without regard to case, so
    // "ITEM" finds "item 1" at 2.
    EXPECT_EQ(
        SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ITEM")),
        2);
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>("item")), 3)
        << "after the start";
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0)
        << "no sorting";
    // The return value is the number of items left: the five sorted ones, once "zzz" is gone
    // again.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 9, 0), LB_ERR);

    // The keyboard: Down from no selection takes the first, End the last, a letter the next match.
    SetFocus(list);
    g_notes.clear();
    key(VK_DOWN);
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    key(VK_END);
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4);
    // The search starts after the selected item. From 4, the last, it goes round to the top, and
    // "item 1" at 2 is the first that fits.
    type("i");
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "wraps round to item 1";
    EXPECT_EQ(codes_of(6), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));

    // The mouse: a click selects, a double click tells the parent.
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    g_notes.clear();
    // One and a half rows down is the middle of the second row, index 1. The first click moves the
    // selection there from 2; the second, at the same spot, is the double click and reports no
    // further change.
    click(list, 10, h + h / 2);
    click(list, 10, h + h / 2);
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(codes_of(6), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
}

TEST_F(ControlsTest, AListBoxScrollsByItsScrollBar) {
    HWND list = child("Listbox", "", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10,
                      10, 120, 60, 6);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll: no bar";
    for (int i = 0; i < 30; ++i) {
        const std::string s = "line " + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    int lo = 0, hi = 0;
    GetScrollRange(list, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // The top of the range is the largest possible first row, that is the items less the rows that
    // fit. Above 20 of 30 means that fewer than ten fit.
    EXPECT_GT(hi, 20);
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    // The bar's position and the first visible row must be the same number, and after SB_BOTTOM
    // that number is the end of the range.
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(top, 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), top);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), hi);
    SendMessage(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "the selection is brought into view";

    // With LBS_DISABLENOSCROLL the bar stays, greyed, when everything fits.
    HWND kept =
        child("Listbox", "", WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, 200, 10, 120, 60, 9);
    EXPECT_TRUE(GetWindowLong(kept, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ControlsTest, ADropDownListCombo) {
    // The height of 100 covers field and dropped list together, while the combo's own window
    // shrinks to its field.
    HWND combo =
        child("Combobox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 120, 100, 4);
    for (const char* s : {"Red", "Green", "Blue"}) {
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "only the field stays when the list is up";
    SetFocus(combo);
    g_notes.clear();
    // With the list closed, the arrow keys still change the selection: none to 0, then 0 to 1,
    // with one CBN_SELCHANGE each.
    key(VK_DOWN);
    key(VK_DOWN);
    pump();
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(text_of(combo), "Green");
    EXPECT_EQ(codes_of(4), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));

    // A click drops the list down; a click on an item takes it and closes the list.
    click(combo, 10, 8);
    pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // FindWindow looks at top-level windows only, so the dropped list is not a child of the combo
    // and is looked up by its class.
    HWND list = FindWindow("ComboLBox", nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // Two and a half rows down is the middle of the third item, "Blue", index 2.
    click(list, 10, 2 * h + h / 2);
    pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), combo) << "the combo keeps the focus while its list is down";
    char buf[16] = {};
    SendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "Red") << "CBS_SORT was not asked for: the order stays";
}

TEST_F(ControlsTest, AScrollBarControlTellsItsParent) {
    HWND bar = child("Scrollbar", "", SBS_VERT, 10, 10, 17, 120, 3);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    SetScrollPos(bar, SB_CTL, 4, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
    click(bar, 8, 115); // the down arrow
    pump();
    // Repeats may come between the first step and SB_ENDSCROLL, so only the first and the last
    // entry are compared.
    ASSERT_GE(g_scrolls.size(), 2u);
    EXPECT_EQ(g_scrolls.front(), std::make_pair(UINT(WM_VSCROLL), WPARAM(SB_LINEDOWN)));
    EXPECT_EQ(g_scrolls.back(), std::make_pair(UINT(WM_VSCROLL), WPARAM(SB_ENDSCROLL)));
    g_scrolls.clear();
    // parent_proc records the request but sets no new position, so the thumb is still at 4 of 10
    // and y = 100 lies between it and the arrow.
    click(bar, 8, 100); // the page area below the thumb
    pump();
    ASSERT_FALSE(g_scrolls.empty());
    EXPECT_EQ(g_scrolls.front().second, WPARAM(SB_PAGEDOWN));
    SetScrollPos(bar, SB_CTL, 99, FALSE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "kept within the range";
}

TEST_F(ControlsTest, AnIconStaticTakesTheIconsSize) {
    // Made only 5 by 5 so that the size found below must come from the icon.
    HWND icon = child("Static", "", SS_ICON, 10, 10, 5, 5, 2);
    SendMessage(icon, STM_SETICON, LoadIcon(HINSTANCE(), IDI_ASTERISK).value(), 0);
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(SendMessage(icon, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

namespace {

// Must hold the edit's procedure while record_paints is installed; it is set anew for each edit.
WNDPROC g_painted_proc;
std::vector<RECT> g_painted; // the update rectangle of each WM_PAINT

LRESULT CALLBACK record_paints(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        RECT r{};
        // Read before the call goes on, since the control's own painting validates the region and
        // would leave an empty rectangle. FALSE asks for no erasing, so the look itself changes
        // nothing.
        GetUpdateRect(hwnd, &r, FALSE);
        g_painted.push_back(r);
    }
    return CallWindowProc(g_painted_proc, hwnd, msg, wParam, lParam);
}

// The screen's pixels under a window, its frame included.
std::vector<std::uint32_t> pixels_of(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const corvane::gdi::Surface& screen = corvane::gdi::screen();
    std::vector<std::uint32_t> out;
    // Right and bottom are exclusive. Nothing is clipped here, so the window must lie wholly on
    // the screen and uncovered for the pixels to be its own.
    for (int y = r.top; y < r.bottom; ++y) {
        out.insert(out.end(), screen.row(y) + r.left, screen.row(y) + r.right);
    }
    return out;
}

} // namespace

// A key repaints the rest of the line from where the text changed, not the
// line from its start, and what it leaves on the screen is what a repaint of
// the whole control draws.
TEST_F(ControlsTest, AKeyRepaintsWhatChangedAsAWholeRepaintWould) {
    std::string long_text;
    for (int i = 0; i < 3000; ++i) {
        // Words of six letters with a space at every seventh place: "abcdef hijklm opqrst". At
        // 3000 characters the text is far wider than the 150-pixel edit, so the end is seen only
        // when scrolled.
        long_text += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + i % 26);
    }
    const auto nothing = [] {};
    struct Case {
        const char* what;
        DWORD style;
        std::function<void()> before; // keys before the one measured
        std::function<void()> keys;
        bool part; // only a part of the client repainted
    };
    const Case cases[] = {
        {"typed at the end", ES_AUTOHSCROLL, nothing, [] { type("W"); }, true},
        {"Backspace at the end", ES_AUTOHSCROLL, nothing, [] { key(VK_BACK); }, true},
        {"typed over a selection", ES_AUTOHSCROLL,
         [] {
             key(VK_LEFT, Shift);
             key(VK_LEFT, Shift);
         },
         [] { type("i"); }, true},
        {"Delete in view", ES_AUTOHSCROLL,
         [] {
             for (int i = 0; i < 5; ++i) {
                 key(VK_LEFT);
             }
         },
         [] { key(VK_DELETE); }, true},
        {"a line typed into a multi-line edit", ES_MULTILINE | ES_AUTOHSCROLL, nothing,
         [] {
             key(VK_RETURN);
             type("Wide line");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND edit = child("Edit", "", WS_BORDER | c.style, 10, 10, 150, 40, 5);
        // Zero asks for the largest limit, so the characters typed on top of the 3000 are not
        // refused.
        SendMessage(edit, EM_LIMITTEXT, 0, 0);
        SetWindowText(edit, long_text.c_str());
        SetFocus(edit);
        key(VK_END, Ctrl);
        c.before();
        // Paints still due from the setup are done before the recorder goes in; otherwise they
        // would be taken for the result of the measured keys.
        pump();
        g_painted_proc = reinterpret_cast<WNDPROC>(
            SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(record_paints)));
        g_painted.clear();
        c.keys();
        pump();
        // The caret is drawn in the same pixels and blinks, so it is hidden before each of the two
        // readings.
        HideCaret(edit);
        const std::vector<std::uint32_t> after_keys = pixels_of(edit);
        RECT client;
        GetClientRect(edit, &client);
        ASSERT_FALSE(g_painted.empty());
        if (c.part) {
            // The update must begin more than 20 pixels from the left edge. One that redrew the
            // line from its start would begin at the edge and fail.
            EXPECT_GT(g_painted.back().left, client.left + 20);
        }
        // Erases and redraws the whole client at once. Pixels that differ from the earlier copy
        // are ones the partial repaint left wrong.
        InvalidateRect(edit, nullptr, TRUE);
        UpdateWindow(edit);
        HideCaret(edit);
        EXPECT_EQ(pixels_of(edit), after_keys);
        DestroyWindow(edit);
    }
}

TEST_F(ControlsTest, AMultiLineEdit) {
    HWND edit = child("Edit", "", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 150, 80, 5);
    SetFocus(edit);
    type("one");
    key(VK_RETURN);
    type("two");
    key(VK_RETURN);
    type("three");
    pump();
    EXPECT_EQ(text_of(edit), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
    // Each line break counts as two characters: "one" and its break fill 0 to 4, "two" and its
    // break 5 to 9, so the third line starts at 10.
    EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 10);
    // Up leads from the third line to the second, Home to its start at 5, and Shift+End selects up
    // to 8.
    key(VK_UP);
    key(VK_HOME);
    key(VK_END, Shift);
    pump();
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(5, 8)) << "the second line selected";
    // Delete removes "two" and leaves an empty line. Backspace then takes the CR and LF before it
    // together, not one of them.
    key(VK_DELETE);
    key(VK_BACK);
    pump();
    EXPECT_EQ(text_of(edit), "one\r\nthree") << "Backspace joins the lines";
}

TEST_F(ControlsTest, LbDirListsAFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "corvane_lbdir_test";
    // Leftovers of a run that broke off would show up in the exact lists below.
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    for (const char* f : {"b.txt", "a.TXT", "c.doc"}) {
        std::ofstream(dir / f) << "x";
    }
    HWND list = child("Listbox", "", WS_BORDER | LBS_SORT, 10, 10, 120, 100, 6);
    const std::string pattern = (dir / "*.txt").string();
    // The pattern picks files without regard to case, so "a.TXT" fits and "c.doc" does not.
    // DDL_DIRECTORY adds the folders, in brackets, whether or not they fit the pattern.
    SendMessage(list, LB_DIR, DDL_DIRECTORY, reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"[..]", "[folder]", "a.TXT", "b.txt"}));
    // LB_DIR adds to what is there, so the list is emptied before DDL_EXCLUSIVE is tried, which
    // leaves the plain files out.
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE,
                reinterpret_cast<LPARAM>(pattern.c_str()));
    EXPECT_EQ(items_of(list), (std::vector<std::string>{"[..]", "[folder]"}));
    fs::remove_all(dir);
}

TEST_F(ControlsTest, AWindowScrollBarAndADraggedThumb) {
    HWND list =
        child("Listbox", "", WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10, 120, 80, 6);
    for (int i = 0; i < 40; ++i) {
        const std::string s = "line " + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
    // A click on the bar's down arrow, in the list's frame.
    RECT wr;
    GetWindowRect(list, &wr);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The bar lies in the frame, so the point is measured from the window rectangle: half a bar's
    // width in from the corner and one pixel more for the border.
    corvane::user::raw_mouse_move(wr.right - bar / 2 - 1, wr.bottom - bar / 2 - 1);
    corvane::user::raw_mouse_button(0, true);
    corvane::user::raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1);

    // The thumb of a scroll bar control dragged to the far end.
    HWND sb = child("Scrollbar", "", SBS_HORZ, 10, 120, 200, 17, 3);
    SetScrollRange(sb, SB_CTL, 0, 100, TRUE);
    // At position 0 the thumb touches the 17-pixel arrow, so this is 8 pixels into the thumb.
    POINT p{17 + 8, 8}; // on the thumb, right of the left arrow
    ClientToScreen(sb, &p);
    g_scrolls.clear();
    corvane::user::raw_mouse_move(p.x, p.y);
    corvane::user::raw_mouse_button(0, true);
    // The bar is only 200 long, so the drag ends well past its right end, with the button still
    // down.
    corvane::user::raw_mouse_move(p.x + 400, p.y);
    corvane::user::raw_mouse_button(0, false);
    pump();
    // The number of SB_THUMBTRACK entries is left open, so the closing SB_THUMBPOSITION and
    // SB_ENDSCROLL are counted from the back.
    ASSERT_GE(g_scrolls.size(), 3u);
    EXPECT_EQ(g_scrolls[0].second, WPARAM(SB_THUMBTRACK));
    EXPECT_EQ(g_scrolls[g_scrolls.size() - 2].second, WPARAM(SB_THUMBPOSITION));
    EXPECT_EQ(g_scrolls.back().second, WPARAM(SB_ENDSCROLL));
}
