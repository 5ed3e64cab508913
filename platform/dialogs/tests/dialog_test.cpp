// The dialog manager: keyboard navigation, modal loops, templates and dialog
// units, the default button, WM_CTLCOLOR and the item helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "corvane/kernel/handles.h"
#include "dialogs_harness.h"
#include "dlgtemplate.h"

using namespace dialogs_test;
using corvane::user::DialogTemplateWriter;

namespace {

constexpr int kName = 101, kAlpha = 103, kBeta = 104, kGamma = 105, kDelta = 106, kCheck = 107,
              kPlaceholder = 109, kPush = 110;

// The dialog procedure is a plain callback with no context pointer, so what it records has to live
// at namespace scope. Tests clear it just before the input whose commands they compare.
std::vector<int> g_commands;

BOOL CALLBACK record_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The control id is the whole of wParam, and the notification code is the high word of lParam.
    // BN_CLICKED is zero, so a command sent with no notification code, such as the OK that Enter
    // falls back on in NODEF, is recorded as well, while non-zero edit notifications are not.
    if (msg == WM_COMMAND && HIWORD(lParam) == BN_CLICKED) {
        g_commands.push_back(wParam);
        return TRUE;
    }
    // TRUE for WM_INITDIALOG lets the dialog manager choose the first focus. FALSE for other
    // messages leaves them to default handling, which the keyboard cases depend on.
    return msg == WM_INITDIALOG;
}

class DialogTest : public Platform {
protected:
    // Creates a modeless dialog from a named template, shows it and pumps until its start-up
    // messages are handled. The list is emptied before creation, so commands sent while the dialog
    // starts would still be in it on return. The handle is null if creation fails, and otherwise
    // the caller owns the window.
    HWND open(const char* name) {
        g_commands.clear();
        HWND dlg = CreateDialog(app(), name, HWND(), record_proc);
        ShowWindow(dlg, SW_SHOW);
        pump(dlg);
        return dlg;
    }
};

// One key press; leaving out mods, as in {VK_TAB}, means no modifier is held.
struct Keys {
    UINT vk;
    unsigned mods = None;
};

// One row of the table: open the dialog, put the focus on start, send the keys, then compare
// focus, commands and check state. A checked value of 0 means the row makes no claim about
// buttons.
struct NavCase {
    const char* name;
    const char* dialog;
    int start;
    std::vector<Keys> keys;
    int focus;                 // the control with the focus afterwards
    std::vector<int> commands; // BN_CLICKED commands the dialog was sent
    int checked = 0;           // a button that must be checked afterwards
};

} // namespace

TEST_F(DialogTest, KeyboardNavigation) {
    // The rows lean on the layout of NAV, where kGamma is disabled. For example, Down from kBeta
    // (104) passes over 105 and lands on kDelta (106), so 106 is the focus, the one command and
    // the checked button. Tab rows expect an empty command list, because moving with Tab must not
    // click what it reaches.
    const NavCase cases[] = {
        {"Tab from the edit", "NAV", kName, {{VK_TAB}}, kAlpha, {}},
        {"Tab skips the disabled radio", "NAV", kBeta, {{VK_TAB}}, kDelta, {}},
        {"Tab skips the hidden button", "NAV", kCheck, {{VK_TAB}}, kPlaceholder, {}},
        {"Tab wraps to the first tab stop", "NAV", kPush, {{VK_TAB}}, kName, {}},
        {"Shift+Tab wraps to the last", "NAV", kName, {{VK_TAB, Shift}}, kPush, {}},
        {"Down checks the next radio", "NAV", kAlpha, {{VK_DOWN}}, kBeta, {kBeta}, kBeta},
        {"Down skips the disabled radio", "NAV", kBeta, {{VK_DOWN}}, kDelta, {kDelta}, kDelta},
        {"Down wraps within the group", "NAV", kDelta, {{VK_DOWN}}, kAlpha, {kAlpha}, kAlpha},
        {"Up wraps within the group", "NAV", kAlpha, {{VK_UP}}, kDelta, {kDelta}, kDelta},
        {"Enter presses the default button", "NAV", kName, {{VK_RETURN}}, kName, {kPush}},
        {"Enter without a default button means OK", "NODEF", kName, {{VK_RETURN}}, kName, {IDOK}},
        {"Enter presses the focused button", "NAV", IDCANCEL, {{VK_RETURN}}, IDCANCEL, {IDCANCEL}},
        {"Esc cancels", "NAV", kName, {{VK_ESCAPE}}, kName, {IDCANCEL}},
        {"Alt+mnemonic toggles a check box", "NAV", kName, {{'C', Alt}}, kCheck, {kCheck}, kCheck},
        {"Alt+mnemonic checks a radio", "NAV", kDelta, {{'B', Alt}}, kBeta, {kBeta}, kBeta},
        {"Alt+mnemonic presses a push button", "NAV", kName, {{'U', Alt}}, kPush, {kPush}},
        {"a static's mnemonic goes to the next control", "NAV", kCheck, {{'N', Alt}}, kName, {}},
        {"a group box's mnemonic goes to its first control",
         "NAV",
         kName,
         {{'O', Alt}},
         kAlpha,
         {}},
        {"a plain letter on a button is a mnemonic",
         "NAV",
         IDCANCEL,
         {{'C'}},
         kCheck,
         {kCheck},
         kCheck},
        {"a plain letter in an edit is typed", "NAV", kName, {{'C'}}, kName, {}},
        {"the placeholder of '&' answers no mnemonic", "NAV", kName, {{'P', Alt}}, kName, {}},
        {"a hidden control answers no mnemonic", "NAV", kName, {{'H', Alt}}, kName, {}},
        {"a disabled control answers no mnemonic", "NAV", kName, {{'G', Alt}}, kName, {}},
    };
    // A new dialog is opened for each row, so a radio checked or a default moved by one row cannot
    // affect the next.
    for (const NavCase& c : cases) {
        HWND dlg = open(c.dialog);
        ASSERT_TRUE(dlg) << c.name;
        SetFocus(GetDlgItem(dlg, c.start));
        pump(dlg);
        // Cleared after the focus has been moved and its messages pumped, so that the comparison
        // below sees nothing but what the keys caused.
        g_commands.clear();
        for (const Keys& k : c.keys) {
            key(k.vk, k.mods);
        }
        pump(dlg);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus) << c.name;
        EXPECT_EQ(g_commands, c.commands) << c.name;
        if (c.checked) {
            EXPECT_EQ(IsDlgButtonChecked(dlg, c.checked), 1u) << c.name;
            // When a radio is expected to be checked, the other three must be clear, which catches
            // a move that checks the new one without clearing the old. The check box is outside
            // that group, so the rows for kCheck skip this test.
            for (int radio : {kAlpha, kBeta, kGamma, kDelta}) {
                if (radio != c.checked && c.checked != kCheck) {
                    EXPECT_EQ(IsDlgButtonChecked(dlg, radio), 0u) << c.name << " radio " << radio;
                }
            }
        }
        DestroyWindow(dlg);
    }
}

// Reaching a push button with the focus makes it the default for the time being; leaving for a
// control that is not a push button gives the frame back to the button whose id the dialog holds.
// The test checks both directions, then changes the held id itself.
TEST_F(DialogTest, TheDefaultFrameFollowsTheFocusAmongPushButtons) {
    HWND dlg = open("NAV");
    auto is_default = [&](int id) {
        // A button reports its own state in its WM_GETDLGCODE answer, so this reads which button
        // has the default style, independently of the id the dialog stores.
        return (SendDlgItemMessage(dlg, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    // The answer packs two words: the id in the low one and DC_HASDEFID in the high one, which
    // says that the id is meaningful.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(kPush, DC_HASDEFID));
    SetFocus(GetDlgItem(dlg, kName));
    // Going backwards from the edit wraps to kPush, the last tab stop, and then reaches IDCANCEL.
    // The two forward Tabs later retrace the same path through kPush to the edit.
    key(VK_TAB, Shift);
    key(VK_TAB, Shift);
    pump(dlg);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    EXPECT_TRUE(is_default(IDCANCEL));
    EXPECT_FALSE(is_default(kPush));
    key(VK_TAB);
    key(VK_TAB);
    pump(dlg);
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), kName);
    EXPECT_TRUE(is_default(kPush));
    EXPECT_FALSE(is_default(IDCANCEL));

    // The focus is still on the edit, so the new default must take the frame at once and also be
    // the button Enter presses, as the last check shows.
    SendMessage(dlg, DM_SETDEFID, IDOK, 0);
    EXPECT_TRUE(is_default(IDOK));
    EXPECT_FALSE(is_default(kPush));
    g_commands.clear();
    key(VK_RETURN);
    pump(dlg);
    EXPECT_EQ(g_commands, std::vector<int>{IDOK});
}

// ---------------------------------------------------------------------------
// Modal loops, driven from WM_ENTERIDLE: the owner hears when the loop waits.
// ---------------------------------------------------------------------------

namespace {

// A top-level window whose WM_ENTERIDLE runs the next step of a test.
std::vector<std::function<void(HWND dialog)>> g_owner_steps;

// Runs one queued step each time a modal loop owned by this window goes idle. The low word of
// lParam is the dialog that is waiting. With the queue empty the message gets default handling and
// the loop simply waits, so a test must queue a step that ends its dialog.
LRESULT CALLBACK owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !g_owner_steps.empty()) {
        // The step is copied out and removed before it runs. The callable then stays alive
        // whatever happens to the vector, and a call that came back into this procedure would find
        // the following step in front.
        auto step = g_owner_steps.front();
        g_owner_steps.erase(g_owner_steps.begin());
        step(HWND(LOWORD(lParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND make_owner() {
    WNDCLASS wc{};
    wc.lpfnWndProc = owner_proc;
    // A system colour is given in place of a brush as its index plus one, since zero would mean no
    // background brush.
    wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
    wc.lpszClassName = "Owner";
    RegisterClass(&wc);
    HWND w = CreateWindow("Owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                          HWND(), HMENU(), HINSTANCE(), nullptr);
    // The owner has to be active before a dialog opens for a later check that activation returned
    // to it to mean anything.
    SetActiveWindow(w);
    return w;
}

// Carries results and steps between a test and outer_proc, which reaches them through g_nested.
// Two queues are in play: g_owner_steps runs while the outer dialog is idle, and steps runs while
// the box opened from the outer dialog is idle, because the idle message goes to the owner of the
// waiting box.
struct Nested {
    // Zero is none of IDOK, IDCANCEL or IDNO, so a box that never ran cannot pass for one that was
    // answered.
    int inner_result = 0;
    bool outer_disabled_inside = false;
    bool main_disabled_inside = false;
    bool outer_enabled_after = false;
    std::vector<std::function<void(HWND)>> steps; // the outer dialog's own idle steps
};
Nested* g_nested = nullptr;

// Ends with OK and Cancel, as dialog procedures do.
BOOL CALLBACK closing_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(dlg, wParam);
        return TRUE;
    }
    return msg == WM_INITDIALOG;
}

// Serves as the outer dialog and as the owner of a second box. Commands 500 and 501 are private to
// these tests and open a nested dialog or a message box. g_nested must be set before the dialog
// runs, as the pointer is used without a check.
BOOL CALLBACK outer_proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_ENTERIDLE:
        if (!g_nested->steps.empty()) {
            auto step = g_nested->steps.front();
            g_nested->steps.erase(g_nested->steps.begin());
            step(HWND(LOWORD(lParam)));
        }
        return TRUE;
    case WM_COMMAND:
        if (wParam == 500) {
            // This call runs its own message loop and returns after the inner dialog has ended.
            // The outer procedure is therefore still inside WM_COMMAND while it receives
            // WM_ENTERIDLE for the inner one.
            g_nested->inner_result =
                DialogBox(corvane::kernel::main_instance(), "SIMPLE", dlg, closing_proc);
            // Read straight after the call returns, so the outer dialog must already be enabled
            // again by then and not at some later message.
            g_nested->outer_enabled_after = IsWindowEnabled(dlg);
            return TRUE;
        }
        if (wParam == 501) {
            g_nested->inner_result =
                MessageBox(dlg, "Save the changes?", "Question", MB_YESNOCANCEL);
            g_nested->outer_enabled_after = IsWindowEnabled(dlg);
            return TRUE;
        }
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dlg, wParam);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

TEST_F(DialogTest, AModalDialogOpenedFromAModalDialog) {
    HWND owner = make_owner();
    const auto windows_before = corvane::user::user_counts().windows;
    Nested n;
    g_nested = &n;
    // The first step posts the command instead of sending it, so the step returns before the
    // nested loop starts. Once the inner dialog has gone, the outer loop goes idle again and the
    // second step presses Enter, which ends it with IDOK.
    g_owner_steps = {[](HWND outer) { PostMessage(outer, WM_COMMAND, 500, 0); },
                     [](HWND) { key(VK_RETURN); }};
    // Runs while the inner dialog waits. Its parent is the outer dialog, and both that and the
    // main window must be disabled at this moment. Esc then sends IDCANCEL to closing_proc, which
    // becomes inner_result.
    n.steps = {[&](HWND inner) {
        n.outer_disabled_inside = !IsWindowEnabled(GetParent(inner));
        n.main_disabled_inside = !IsWindowEnabled(owner);
        key(VK_ESCAPE);
    }};
    const int result = DialogBox(app(), "SIMPLE", owner, outer_proc);
    // The pointer refers to a local of this test, so it is cleared as soon as no dialog can use
    // it.
    g_nested = nullptr;
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(n.inner_result, IDCANCEL);
    EXPECT_TRUE(n.outer_disabled_inside);
    EXPECT_TRUE(n.main_disabled_inside);
    EXPECT_TRUE(n.outer_enabled_after);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // The first count was taken after the owner was made, so equality means that both dialogs and
    // all their controls are gone.
    EXPECT_EQ(corvane::user::user_counts().windows, windows_before);
}

TEST_F(DialogTest, AMessageBoxOverAModalDialog) {
    HWND owner = make_owner();
    Nested n;
    g_nested = &n;
    std::vector<std::pair<int, std::string>> buttons;
    std::string text;
    g_owner_steps = {[](HWND outer) { PostMessage(outer, WM_COMMAND, 501, 0); },
                     [](HWND) { key(VK_ESCAPE); }};
    n.steps = {[&](HWND box) {
        n.outer_disabled_inside = !IsWindowEnabled(GetParent(box));
        // Walks the children in window order, so the buttons are collected in that order and the
        // comparison below checks their sequence as well as their ids and captions.
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassName(c, cls, sizeof cls);
            if (std::string(cls) == "Button") {
                buttons.emplace_back(GetDlgCtrlID(c), text_of(c));
            } else if (std::string(cls) == "Static") {
                text = text_of(c);
            }
        }
        key('N'); // the focus is on a button: the plain letter is the mnemonic of "&No"
    }};
    const int result = DialogBox(app(), "SIMPLE", owner, outer_proc);
    g_nested = nullptr;
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(n.inner_result, IDNO);
    EXPECT_TRUE(n.outer_disabled_inside);
    EXPECT_TRUE(n.outer_enabled_after);
    EXPECT_EQ(text, "Save the changes?");
    const std::vector<std::pair<int, std::string>> expected{
        {IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    EXPECT_EQ(buttons, expected);
}

namespace {

// Ends the dialog before its loop has handled any input. The result comes from lParam, so the 42
// given to DialogBoxParam must pass through WM_INITDIALOG and EndDialog and come back as the
// return value.
BOOL CALLBACK end_at_once(HWND dlg, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        EndDialog(dlg, static_cast<int>(lParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST_F(DialogTest, EndDialogInsideWmInitDialog) {
    HWND owner = make_owner();
    const auto windows_before = corvane::user::user_counts().windows;
    EXPECT_EQ(DialogBoxParam(app(), "SIMPLE", owner, end_at_once, 42), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(corvane::user::user_counts().windows, windows_before);
}

TEST_F(DialogTest, QuittingEndsTheModalLoopAndLeavesTheQuitForTheProgram) {
    HWND owner = make_owner();
    // The quit is posted while the modal loop is idle. There is no dialog procedure, so the
    // IDCANCEL result comes from the loop itself and not from an EndDialog call.
    g_owner_steps = {[](HWND) { PostQuitMessage(7); }};
    EXPECT_EQ(DialogBox(app(), "SIMPLE", owner, nullptr), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG m;
    // GetMessage returns zero for WM_QUIT alone. The loop took that message to learn that it must
    // stop, so it has to put it back with its exit code, 7, for this call to find.
    EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.wParam, 7);
}

// ---------------------------------------------------------------------------
// Templates, fonts and dialog units
// ---------------------------------------------------------------------------

TEST_F(DialogTest, DialogUnitsComeFromTheTemplateFont) {
    HWND dlg = open("NAV");
    HFONT font(static_cast<WORD>(SendMessage(dlg, WM_GETFONT, 0, 0)));
    ASSERT_TRUE(font);
    LOGFONT lf{};
    ASSERT_TRUE(GetObject(font, sizeof lf, &lf));
    // 8 * 96 / 72 is 10.67, which rounds to 11. The minus sign asks for a character height, not a
    // cell height.
    EXPECT_EQ(lf.lfHeight, -11); // 8 points at 96 dots per inch
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(SendDlgItemMessage(dlg, kName, WM_GETFONT, 0, 0), font.value());

    // The classic measure: the alphabet's width over 52, rounded, and the height.
    HDC dc = GetDC(dlg);
    HGDIOBJ old = SelectObject(dc, font);
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Adding 26, half of 52, rounds the division to the nearest pixel: a width of 330 gives 6 and
    // a width of 340 gives 7.
    const int cx = (LOWORD(GetTextExtent(dc, alphabet, 52)) + 26) / 52;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The font belongs to the dialog, so the previous one is selected back before the context is
    // released.
    SelectObject(dc, old);
    ReleaseDC(dlg, dc);

    RECT r{50, 4, 130, 16}; // the edit's template rectangle
    // A horizontal unit is a quarter of the average width and a vertical unit an eighth of the
    // height. With a width of 6 and a height of 13, left 50 becomes 75 and bottom 16 becomes 26.
    MapDialogRect(dlg, &r);
    EXPECT_EQ(r.left, MulDiv(50, cx, 4));
    EXPECT_EQ(r.bottom, MulDiv(16, tm.tmHeight, 8));
    RECT edit;
    GetWindowRect(GetDlgItem(dlg, kName), &edit);
    // GetWindowRect answers in screen coordinates. A null source window means the screen, and the
    // rectangle is converted as its two corner points.
    MapWindowPoints(HWND(), dlg, reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(edit.left, r.left);
    EXPECT_EQ(edit.top, r.top);
    EXPECT_EQ(edit.right, r.right);
    EXPECT_EQ(edit.bottom, r.bottom);
    // The client area is the template's size.
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, MulDiv(200, cx, 4));
    EXPECT_EQ(client.bottom, MulDiv(120, tm.tmHeight, 8));

    // Other windows have the System font's units.
    HDC sdc = GetDC(HWND());
    HGDIOBJ sold = SelectObject(sdc, GetStockObject(SYSTEM_FONT));
    const int scx = (LOWORD(GetTextExtent(sdc, alphabet, 52)) + 26) / 52;
    GetTextMetrics(sdc, &tm);
    SelectObject(sdc, sold);
    ReleaseDC(HWND(), sdc);
    // The base units are the plain width and height, not yet divided by 4 and 8, packed with the
    // width in the low word.
    EXPECT_EQ(GetDialogBaseUnits(), static_cast<DWORD>(MAKELONG(scx, tm.tmHeight)));
}

TEST_F(DialogTest, ABadTemplateFailsAndLeavesNothing) {
    const auto before = corvane::user::user_counts();
    DialogTemplateWriter good(WS_POPUP | WS_CAPTION, 0, 0, 100, 50, "Bad", 8, "MS Sans Serif");
    good.item(5, 5, 40, 12, 10, WS_CHILD | WS_VISIBLE, 0x81, "");
    good.item(5, 20, 40, 12, 11, WS_CHILD | WS_VISIBLE, 0x80, "OK");
    const std::vector<std::uint8_t> whole = good.bytes();
    // The cut falls inside the last item, so the header and the first item still read correctly
    // and the fault shows up late in the template.
    const std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 3);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(cut.size()));
    std::copy(cut.begin(), cut.end(), static_cast<std::uint8_t*>(GlobalLock(block)));
    // This second GlobalLock adds to the lock count from the copy above, hence the two unlocks
    // before the handle is passed on.
    EXPECT_FALSE(CreateDialogIndirect(app(), GlobalLock(block), HWND(), nullptr));
    GlobalUnlock(block);
    GlobalUnlock(block);
    // This variant takes the memory handle, not a pointer, and reports a dialog that could not be
    // created as -1.
    EXPECT_EQ(DialogBoxIndirect(app(), block, HWND(), nullptr), -1);
    GlobalFree(block);

    DialogTemplateWriter unknown(WS_POPUP, 0, 0, 100, 50, "Unknown");
    unknown.item(5, 5, 40, 12, 10, WS_CHILD | WS_VISIBLE, 0x81, "");
    // The item before this one is valid, so creation can fail with a control already made. The
    // count comparison below requires anything made so far to be destroyed too.
    unknown.item(5, 20, 40, 12, 11, WS_CHILD | WS_VISIBLE, "NoSuchClass", "");
    EXPECT_FALSE(CreateDialogIndirect(app(), unknown.bytes().data(), HWND(), nullptr));
    EXPECT_EQ(corvane::user::user_counts(), before);
}

namespace {

// FALSE from WM_INITDIALOG tells the dialog manager that the procedure has placed the focus
// itself; with TRUE the manager would move it to the first tab stop.
BOOL CALLBACK keep_focus_proc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetFocus(GetDlgItem(dlg, IDCANCEL));
        return FALSE;
    }
    return FALSE;
}

} // namespace

TEST_F(DialogTest, WmInitDialogDecidesTheFocus) {
    DialogTemplateWriter t(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, "Focus", 8, "MS Sans Serif");
    t.item(5, 5, 40, 12, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0x81, "text");
    t.item(5, 20, 40, 14, IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x80, "Cancel");
    HWND a = CreateDialogIndirect(app(), t.bytes().data(), HWND(), record_proc);
    pump(a);
    EXPECT_EQ(GetFocus(), GetDlgItem(a, 10)) << "TRUE: the first tab stop";
    // The selection is packed as start and end, so 0 and 4 cover all four letters of "text".
    EXPECT_EQ(SendDlgItemMessage(a, 10, EM_GETSEL, 0, 0), MAKELRESULT(0, 4)) << "its text selected";
    DestroyWindow(a);
    HWND b = CreateDialogIndirect(app(), t.bytes().data(), HWND(), keep_focus_proc);
    pump(b);
    EXPECT_EQ(GetFocus(), GetDlgItem(b, IDCANCEL)) << "FALSE: where the procedure put it";
}

// ---------------------------------------------------------------------------
// Colours, item helpers
// ---------------------------------------------------------------------------

namespace {

// Held here because grey_proc has no other way to reach it. It must exist before the dialog is
// created and outlive it, since the dialog asks for it whenever it paints.
HBRUSH g_grey;

BOOL CALLBACK grey_proc(HWND, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CTLCOLOR &&
        (HIWORD(lParam) == CTLCOLOR_DLG || HIWORD(lParam) == CTLCOLOR_STATIC)) {
        // The brush fills the ground, but text is drawn on the background colour of the context,
        // so the two must match or the text would sit in boxes of another colour.
        SetBkColor(HDC(wParam), RGB(192, 192, 192));
        // The brush handle travels back as the procedure's result. Being non-zero, it also marks
        // the message as handled.
        return static_cast<BOOL>(g_grey.value());
    }
    return msg == WM_INITDIALOG;
}

std::uint32_t screen_pixel(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return corvane::gdi::screen().pixel(p.x, p.y);
}

} // namespace

TEST_F(DialogTest, WmCtlColorPaintsTheGround) {
    DialogTemplateWriter t(WS_POPUP | WS_VISIBLE, 10, 10, 100, 50, "", 8, "MS Sans Serif");
    t.item(5, 5, 60, 10, 10, WS_CHILD | WS_VISIBLE | SS_LEFT, 0x82, "");
    HWND white = CreateDialogIndirect(app(), t.bytes().data(), HWND(), record_proc);
    pump(white);
    // The point is in the margin: the static starts 5 dialog units in. Its text is empty too, so
    // the later probe inside it meets ground and not a letter.
    EXPECT_EQ(screen_pixel(white, 2, 2), 0xFFFFFFu) << "the classic ground is the window colour";
    DestroyWindow(white);

    g_grey = CreateSolidBrush(RGB(192, 192, 192));
    HWND grey = CreateDialogIndirect(app(), t.bytes().data(), HWND(), grey_proc);
    pump(grey);
    EXPECT_EQ(screen_pixel(grey, 2, 2), 0xC0C0C0u) << "the dialog's ground";
    RECT sr;
    GetWindowRect(GetDlgItem(grey, 10), &sr);
    EXPECT_EQ(corvane::gdi::screen().pixel(sr.left + 1, sr.top + 1), 0xC0C0C0u) << "the static's";
    DestroyWindow(grey);
    DeleteObject(g_grey);
}

TEST_F(DialogTest, ItemIntegers) {
    HWND dlg = open("SIMPLE");
    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL ok;
        UINT value;
    };
    // The limits are those of 16 bits: 65535 passes unsigned while 70000 does not, and 32768 is
    // one too many when signed. Spaces around the number are accepted, but a trailing letter or a
    // minus sign in unsigned mode makes the whole text fail.
    const Case cases[] = {
        {"123", FALSE, TRUE, 123},  {" -5 ", TRUE, TRUE, static_cast<UINT>(-5)},
        {"-5", FALSE, FALSE, 0},    {"12a", FALSE, FALSE, 0},
        {"70000", FALSE, FALSE, 0}, {"", FALSE, FALSE, 0},
        {"32768", TRUE, FALSE, 0},  {"65535", FALSE, TRUE, 65535},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dlg, kName, c.text);
        // Starts as neither TRUE nor FALSE, so a call that left the flag untouched would fail the
        // check. The flag is needed because a failure returns 0, which could also be a real value.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, kName, &ok, c.is_signed), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // The low 16 bits are all ones both here and for 65535 below, so it is the signed flag that
    // decides which text appears.
    SetDlgItemInt(dlg, kName, static_cast<UINT>(-1), TRUE);
    EXPECT_EQ(text_of(GetDlgItem(dlg, kName)), "-1");
    SetDlgItemInt(dlg, kName, 65535, FALSE);
    EXPECT_EQ(text_of(GetDlgItem(dlg, kName)), "65535");
}

TEST_F(DialogTest, CheckRadioButtonChecksOneOfARange) {
    HWND dlg = open("NAV");
    CheckRadioButton(dlg, kAlpha, kDelta, kGamma);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kGamma), 1u);
    // The range runs from 103 to 106 by id. Choosing 103 must also clear 105, which the call
    // before had checked even though that radio is disabled for the keyboard.
    CheckRadioButton(dlg, kAlpha, kDelta, kAlpha);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kAlpha), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kGamma), 0u);
    CheckDlgButton(dlg, kCheck, 1);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), 1u);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 9999), 0u);
}

namespace {

// Answers one message with a marker and forwards the others to DefDlgProc, which calls the dialog
// procedure. The marker thus shows that the class named in the template got the message, and the
// recorded command shows that forwarding works.
LRESULT CALLBACK own_dialog_class(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_GETDLGCODE) {
        return 0x7777; // recognisably ours
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

} // namespace

TEST_F(DialogTest, ATemplatesClassIsHonoured) {
    WNDCLASS wc{};
    wc.lpfnWndProc = own_dialog_class;
    // The dialog manager keeps its own data for each dialog in these extra bytes, so a class that
    // uses DefDlgProc has to reserve them.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = app();
    wc.lpszClassName = "OwnDialog";
    RegisterClass(&wc);
    DialogTemplateWriter plain(WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, "Own", 8, "MS Sans Serif");
    plain.item(5, 5, 40, 14, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0x80,
               "OK");
    std::vector<std::uint8_t> bytes = plain.bytes();
    // The class name follows the one-byte menu field at offset 13.
    bytes.insert(bytes.begin() + 14, {'O', 'w', 'n', 'D', 'i', 'a', 'l', 'o', 'g'});
    HWND dlg = CreateDialogIndirect(app(), bytes.data(), HWND(), record_proc);
    ASSERT_TRUE(dlg);
    char cls[32] = {};
    GetClassName(dlg, cls, sizeof cls);
    EXPECT_STREQ(cls, "OwnDialog");
    EXPECT_EQ(SendMessage(dlg, WM_GETDLGCODE, 0, 0), 0x7777);
    g_commands.clear();
    key(VK_RETURN);
    pump(dlg);
    EXPECT_EQ(g_commands, std::vector<int>{IDOK}) << "the dialog procedure is still called";
}

TEST_F(DialogTest, OpeningAndClosingADialogLeavesNothingBehind) {
    using corvane::kernel::HandleKind;
    // Reads the live handles of eight kinds in a fixed order, so two snapshots can be compared as
    // a whole.
    auto counts = [] {
        auto& t = corvane::kernel::handle_table();
        return std::vector<std::size_t>{t.live(HandleKind::Window), t.live(HandleKind::Font),
                                        t.live(HandleKind::Brush),  t.live(HandleKind::Pen),
                                        t.live(HandleKind::Dc),     t.live(HandleKind::Global),
                                        t.live(HandleKind::Menu),   t.live(HandleKind::Resource)};
    };
    HWND owner = make_owner();
    auto run = [&] {
        // Each run uses up both steps, so they are queued anew: the first fills in and accepts the
        // dialog, the second dismisses the message box that follows.
        g_owner_steps = {[](HWND dlg) {
                             SetFocus(GetDlgItem(dlg, kName));
                             type("abc");
                             key(VK_TAB);
                             key(VK_TAB, Shift);
                             key(VK_RETURN);
                         },
                         [](HWND) { key(VK_RETURN); }};
        EXPECT_EQ(DialogBox(app(), "SIMPLE", owner, closing_proc), IDOK);
        EXPECT_EQ(MessageBox(owner, "x", "y", MB_OK | MB_ICONHAND), IDOK);
    };
    // The first run is a rehearsal: anything created once and then kept for reuse is made here, so
    // the second run must leave the counts exactly as they were.
    run();
    const auto before = counts();
    run();
    EXPECT_EQ(counts(), before);
}

// ---------------------------------------------------------------------------
// A dialog that shows itself while it starts
// ---------------------------------------------------------------------------

namespace {

BOOL CALLBACK show_at_init_proc(HWND dlg, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        return TRUE;
    }
    return FALSE;
}

// The screen as the platform shows it, then painted afresh from nothing.
bool screen_is_fully_painted() {
    // A copy, not a reference, because the repaint below changes the live surface. Any area that
    // ordinary painting missed or left stale then differs from the fresh picture.
    const corvane::gdi::Surface seen = corvane::gdi::screen();
    corvane::user::repaint_screen();
    return seen.pixels() == corvane::gdi::screen().pixels();
}

} // namespace

// Shown from its WM_INITDIALOG, before its controls have taken the focus and
// the default frame, the dialog still paints every push button, the one
// before the default push button among them.
TEST_F(DialogTest, ADialogThatShowsItselfAsItStartsPaintsEveryButton) {
    // The dialog lacks WS_VISIBLE, so it becomes visible through the ShowWindow call in its
    // procedure, while it is still starting.
    DialogTemplateWriter t(WS_POPUP | WS_CAPTION, 10, 10, 120, 60, "Shown", 8, "MS Sans Serif");
    // As the first tab stop this button receives the focus after WM_INITDIALOG, and with it the
    // default frame that OK had in the template. Both buttons therefore change their look after
    // the dialog has been shown.
    t.item(5, 5, 50, 14, kPush, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0x80, "Push");
    t.item(60, 5, 50, 14, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0x80, "OK");
    HWND dlg = CreateDialogIndirect(app(), t.bytes().data(), HWND(), show_at_init_proc);
    ASSERT_TRUE(dlg);
    pump(dlg);
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_TRUE(screen_is_fully_painted());
    DestroyWindow(dlg);
}
