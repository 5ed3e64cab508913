// Menus and accelerators: the menu functions, the menu bar under the mouse and
// the keyboard, WM_INITMENUPOPUP, and accelerator tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "corvane/user/nonclient.h"
#include "dialogs_harness.h"

using namespace dialogs_test;

namespace {

// Sends raw input to a frame window with the menu MAINMENU and checks which commands arrive. Tests
// queue mouse or key input first; pump() then dispatches it, and the menu's own loop reads the
// rest of the queue until the menu closes. The window procedure records commands and opened popups
// in globals, and it runs the idle steps, the only way for a test to look at a menu while it is
// open. SetUp clears these globals, since they outlive a test.
std::vector<UINT> g_commands;
std::vector<HMENU> g_popups_opened;
// Makes the frame grey command 103 whenever a popup is about to open.
bool g_grey_exit_on_open = false;
// Run, one each, when the menu loop waits for input: they look at the open
// menu and give it the next input.
std::vector<std::function<void()>> g_idle_steps;

// Stands in for an application's main window: it records what the menu sends and leaves everything
// else, including WM_CLOSE, to DefWindowProc.
LRESULT CALLBACK frame_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        g_commands.push_back(wParam);
        return 0;
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU && !g_idle_steps.empty()) {
            // Copied and removed before the call, so the step stays valid while it runs and runs
            // once even if another idle message arrives meanwhile.
            auto step = g_idle_steps.front();
            g_idle_steps.erase(g_idle_steps.begin());
            step();
        }
        return 0;
    case WM_INITMENUPOPUP:
        g_popups_opened.push_back(HMENU(wParam));
        if (g_grey_exit_on_open) {
            // Command 103 sits in a popup, but a search by command from the bar reaches it there.
            EnableMenuItem(GetMenu(hwnd), 103, MF_GRAYED);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class MenuTest : public Platform {
protected:
    void SetUp() override {
        Platform::SetUp();
        g_commands.clear();
        g_popups_opened.clear();
        g_grey_exit_on_open = false;
        g_idle_steps.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = frame_proc;
        // The menu is looked up by name in this module's resources. The window is created with a
        // null menu, so it takes the one of its class.
        wc.hInstance = app();
        // A system colour is given as a brush by its index plus one, which keeps index 0 apart
        // from a null brush.
        wc.hbrBackground = HBRUSH(static_cast<WORD>(COLOR_WINDOW + 1));
        wc.lpszMenuName = "MAINMENU";
        wc.lpszClassName = "Frame";
        RegisterClass(&wc);
        frame_ = CreateWindow("Frame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                              HWND(), HMENU(), app(), nullptr);
        SetActiveWindow(frame_);
        SetFocus(frame_);
        // Handles the messages of creation and activation now, so that a test starts with an empty
        // queue.
        pump();
    }

    // The screen point at the middle of an item of the menu bar.
    POINT bar_item(const char* text) {
        // Works out the position by repeating the bar's layout: items stand side by side from the
        // left edge of the bar, each as wide as its text in the system font plus 16 pixels. If the
        // bar's layout changes, this must change with it.
        const corvane::user::FrameLayout fl = corvane::user::frame_layout(frame_);
        RECT wr;
        GetWindowRect(frame_, &wr);
        HDC dc = GetDC(HWND());
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        int x = wr.left + fl.menu_bar.left;
        HMENU bar = GetMenu(frame_);
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            char buf[64];
            GetMenuString(bar, i, buf, sizeof buf, MF_BYPOSITION);
            RECT r{0, 0, 0, 0};
            // DT_CALCRECT only measures. DrawText takes '&' as a mnemonic mark and gives it no
            // width.
            DrawText(dc, buf, -1, &r, DT_SINGLELINE | DT_CALCRECT);
            const int w = r.right + 16;
            if (std::string(buf) == text) {
                break;
            }
            // With texts 30 and 32 pixels wide, the second item starts at 46 and the third at 94
            // from the bar's left edge.
            x += w;
        }
        // The old font goes back in before the device context is released.
        SelectObject(dc, old);
        ReleaseDC(HWND(), dc);
        return POINT{x + 10, wr.top + fl.menu_bar.top + 5};
    }

    // Takes screen coordinates as they are, unlike click() in the harness, which converts from a
    // client area. The input is only queued here.
    static void click_at(POINT p) {
        corvane::user::raw_mouse_move(p.x, p.y);
        corvane::user::raw_mouse_button(0, true);
        corvane::user::raw_mouse_button(0, false);
    }

    // "#32768" is the system's window class for menus; the result is null when no popup is open.
    static HWND open_popup() { return FindWindow("#32768", nullptr); }

    HWND frame_;
};

} // namespace

// Reads the loaded menu first and then changes it step by step, so each check relies on the edits
// before it. File starts as New (100), Open (101), a separator, Recent File (102), a separator and
// Exit (103).
TEST_F(MenuTest, MenuFunctions) {
    HMENU bar = GetMenu(frame_);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_TRUE(file);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 0), 100u);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFu) << "a popup has no command";
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED))
        << "found in a popup";
    char buf[64];
    // Eight characters for "&Open...", one for the tab and six for "Ctrl+O" make 15; the null is
    // not counted.
    EXPECT_EQ(GetMenuString(bar, 101, buf, sizeof buf, MF_BYCOMMAND), 15);
    EXPECT_STREQ(buf, "&Open...\tCtrl+O");
    // A buffer of 4 leaves room for three characters and the null.
    EXPECT_EQ(GetMenuString(file, 0, buf, 4, MF_BYPOSITION), 3) << "cut to the buffer";
    EXPECT_STREQ(buf, "&Ne");

    EXPECT_EQ(EnableMenuItem(bar, 100, MF_GRAYED), MF_ENABLED) << "answers the state before";
    EXPECT_EQ(EnableMenuItem(bar, 100, MF_ENABLED), MF_GRAYED);
    // -1 stands for an item that is not there, apart from MF_ENABLED, which is zero.
    EXPECT_EQ(EnableMenuItem(bar, 9999, MF_GRAYED), -1);
    EXPECT_EQ(CheckMenuItem(bar, 201, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND) & MF_CHECKED, 0u);

    EXPECT_TRUE(ModifyMenu(file, 100, MF_BYCOMMAND | MF_STRING, 110, "&Fresh"));
    EXPECT_EQ(GetMenuItemID(file, 0), 110u);
    EXPECT_TRUE(InsertMenu(file, 1, MF_BYPOSITION | MF_STRING, 111, "&Inserted"));
    EXPECT_EQ(GetMenuItemID(file, 1), 111u);
    EXPECT_TRUE(AppendMenu(file, MF_STRING, 112, "&Appended"));
    EXPECT_EQ(GetMenuItemID(file, GetMenuItemCount(file) - 1), 112u);
    EXPECT_TRUE(DeleteMenu(file, 111, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemID(file, 1), 101u);

    // RemoveMenu keeps the popup alive, DeleteMenu destroys it.
    HMENU help = GetSubMenu(bar, 2);
    EXPECT_TRUE(RemoveMenu(bar, 2, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(help));
    EXPECT_TRUE(AppendMenu(bar, MF_POPUP, help.value(), "&Help"));
    HMENU edit = GetSubMenu(bar, 1);
    // Help was taken off and appended again at the end, so position 1 is still Edit.
    EXPECT_TRUE(DeleteMenu(bar, 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(edit));
    EXPECT_EQ(GetMenuItemCount(edit), -1) << "a stale handle fails";

    HMENU own = CreatePopupMenu();
    EXPECT_TRUE(DestroyMenu(own));
    EXPECT_FALSE(DestroyMenu(own));
    EXPECT_FALSE(AppendMenu(own, MF_STRING, 1, "x"));
}

TEST_F(MenuTest, ChosenByTheMouse) {
    bool open_after_release = false;
    g_idle_steps = {[&] {
        // The popup opened on the press and stays open after the release.
        HWND popup = open_popup();
        open_after_release = popup && IsWindowVisible(popup);
        if (!popup) {
            return;
        }
        RECT pr;
        GetWindowRect(popup, &pr);
        // Four items and two separators of 8 pixels inside a one-pixel frame;
        // the second item, "&Open...", lies below the first.
        const int item_h = (pr.bottom - pr.top - 2 - 16) / 4;
        // For a popup 98 pixels high, 98 - 2 - 16 leaves 80, or 20 an item. The click then lands 1
        // + 20 + 10 = 31 pixels below the top, in the middle of the second item.
        click_at(POINT{pr.left + 20, pr.top + 1 + item_h + item_h / 2});
    }};
    // Queues the press and release; nothing opens until pump() dispatches them.
    click_at(bar_item("&File"));
    pump();
    EXPECT_TRUE(open_after_release);
    ASSERT_EQ(g_popups_opened.size(), 1u);
    EXPECT_EQ(g_popups_opened[0], GetSubMenu(GetMenu(frame_), 0));
    EXPECT_EQ(g_commands, std::vector<UINT>{101});
    EXPECT_FALSE(open_popup());
}

TEST_F(MenuTest, AClickOffTheMenuClosesIt) {
    bool opened = false;
    g_idle_steps = {[&] {
                        opened = open_popup() != HWND();
                        // Inside the 400 by 300 frame but away from the Edit popup. If the menu
                        // loop waits for input once more after this, the second step reports it.
                        click_at(POINT{300, 250});
                    },
                    [] { ADD_FAILURE() << "the menu is still open"; }};
    click_at(bar_item("&Edit"));
    pump();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(open_popup());
    EXPECT_TRUE(g_commands.empty());
}

TEST_F(MenuTest, ChosenByTheKeyboard) {
    struct Case {
        const char* name;
        std::vector<std::pair<UINT, unsigned>> keys;
        std::vector<UINT> commands;
    };
    // A popup opened by key starts with its first item highlighted. From New one Down reaches Open
    // (101), and two more reach Recent File and Exit (103), as separators are skipped. Up from New
    // wraps round to Exit.
    const Case cases[] = {
        {"Alt+F, Down, Enter", {{'F', Alt}, {VK_DOWN, None}, {VK_RETURN, None}}, {101}},
        {"Alt+F, Up wraps to the last", {{'F', Alt}, {VK_UP, None}, {VK_RETURN, None}}, {103}},
        {"Down passes over the separators",
         {{'F', Alt}, {VK_DOWN, None}, {VK_DOWN, None}, {VK_DOWN, None}, {VK_RETURN, None}},
         {103}},
        {"a mnemonic in the popup chooses", {{'F', Alt}, {'X', None}}, {103}},
        {"Alt alone, then Right and Down open the next popup",
         {{VK_MENU, None}, {VK_RIGHT, None}, {VK_DOWN, None}, {VK_RETURN, None}},
         {200}},
        {"F10 opens the bar", {{VK_F10, None}, {VK_DOWN, None}, {VK_RETURN, None}}, {100}},
        {"Right moves to the next popup", {{'F', Alt}, {VK_RIGHT, None}, {VK_RETURN, None}}, {200}},
        {"Esc closes the popup, Esc again the bar",
         {{'F', Alt}, {VK_ESCAPE, None}, {VK_ESCAPE, None}},
         {}},
        {"an inactive item is not chosen",
         {{'E', Alt}, {'I', None}, {VK_ESCAPE, None}, {VK_ESCAPE, None}},
         {}},
        {"Alt with an unknown letter beeps", {{'Q', Alt}}, {}},
    };
    for (const Case& c : cases) {
        g_commands.clear();
        for (const auto& [vk, mods] : c.keys) {
            // The whole sequence is queued before pump(), because the menu loop takes its keys
            // from the same queue and returns only when the menu closes.
            key(vk, mods);
        }
        pump();
        EXPECT_EQ(g_commands, c.commands) << c.name;
        EXPECT_FALSE(open_popup()) << c.name;
        // Whatever is left of the menu loop ends with one more Esc.
        key(VK_ESCAPE);
        // One Esc may close only the popup and leave the bar active, so a second follows to give
        // the next case a clean start.
        key(VK_ESCAPE);
        pump();
    }
}

TEST_F(MenuTest, AGreyedItemIsHighlightedButNotChosen) {
    // Down from New: Open, then past the separator Recent File, which is greyed.
    bool still_open = false;
    // Runs only if the menu loop waits again after Enter has been read. Had Enter closed the menu,
    // the step would never run and still_open would stay false. The two Esc keys then let pump()
    // return.
    g_idle_steps = {[&] {
        still_open = open_popup() != HWND();
        key(VK_ESCAPE);
        key(VK_ESCAPE);
    }};
    key('F', Alt);
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_RETURN);
    pump();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_TRUE(still_open) << "Enter on a greyed item leaves the menu open";
}

TEST_F(MenuTest, WmInitMenuPopupUpdatesItemsBeforeTheyShow) {
    // The same two keys choose 103 in the keyboard test, so an empty command list shows that the
    // greying took effect before 'X' was looked up.
    g_grey_exit_on_open = true;
    key('F', Alt);
    key('X'); // Exit's mnemonic: greyed by the owner as the popup opened
    pump();
    EXPECT_TRUE(g_commands.empty());
    key(VK_ESCAPE);
    key(VK_ESCAPE);
    pump();
}

TEST_F(MenuTest, TrackPopupMenuPostsTheChoice) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 7, "&Seven");
    AppendMenu(m, MF_STRING, 8, "&Eight");
    // Queued before the call, because TrackPopupMenu runs its own loop and returns after the menu
    // has closed. The first item starts highlighted, so one Down reaches 8.
    key(VK_DOWN);
    key(VK_RETURN);
    EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 50, 50, 0, frame_, nullptr));
    // The choice is posted, not sent, so it reaches the frame only when the queue is pumped.
    pump();
    EXPECT_EQ(g_commands, std::vector<UINT>{8});
    // This menu belongs to no window, so nothing else would destroy it.
    DestroyMenu(m);
}

// ---------------------------------------------------------------------------
// Accelerators
// ---------------------------------------------------------------------------

TEST_F(MenuTest, AcceleratorsSendTheirCommands) {
    HACCEL accel = LoadAccelerators(app(), "MAINACCEL");
    ASSERT_TRUE(accel);
    EXPECT_EQ(LoadAccelerators(app(), "mainaccel"), accel) << "loaded once";
    EXPECT_FALSE(LoadAccelerators(app(), "NOSUCH"));
    struct Case {
        const char* name;
        UINT vk;
        unsigned mods;
        std::vector<UINT> commands;
    };
    const Case cases[] = {
        {"Ctrl+N", 'N', Ctrl, {100}},
        {"N alone is not Ctrl+N", 'N', None, {}},
        {"Ctrl+Shift+N is not Ctrl+N", 'N', Ctrl | Shift, {}},
        {"Shift+Delete", VK_DELETE, Shift, {201}},
        {"F6", VK_F6, None, {103}},
        {"a character entry: x", 'X', None, {400}},
        {"a character entry is case-sensitive", 'X', Shift, {}},
    };
    for (const Case& c : cases) {
        g_commands.clear();
        key(c.vk, c.mods);
        MSG m;
        while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
            // The accelerator goes first, so a key it uses makes no character. Plain X matches no
            // key entry; TranslateMessage turns it into a WM_CHAR 'x', and a later turn of the
            // loop matches that to 400. With Shift the character is 'X', which has no entry.
            if (!TranslateAccelerator(frame_, accel, &m)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
        }
        EXPECT_EQ(g_commands, c.commands) << c.name;
    }

    // The key of a greyed item does nothing, after the owner was asked to update
    // it, and is used up: it makes no character.
    EnableMenuItem(GetMenu(frame_), 100, MF_GRAYED);
    g_commands.clear();
    g_popups_opened.clear();
    key('N', Ctrl);
    MSG m;
    int eaten = 0;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
        if (TranslateAccelerator(frame_, accel, &m)) {
            ++eaten;
        } else {
            DispatchMessage(&m);
        }
    }
    EXPECT_TRUE(g_commands.empty());
    // Only the press of N counts; the Ctrl messages and the release of N go on to the window.
    EXPECT_EQ(eaten, 1);
    // The popup that holds command 100 is announced once, although no menu opens on the screen.
    EXPECT_EQ(g_popups_opened, std::vector<HMENU>{GetSubMenu(GetMenu(frame_), 0)});
}

TEST_F(MenuTest, AltSpaceOpensTheSystemMenu) {
    HMENU sys = GetSystemMenu(frame_, FALSE);
    ASSERT_TRUE(sys);
    EXPECT_EQ(GetSystemMenu(frame_, FALSE), sys) << "one per window";
    char buf[32];
    GetMenuString(sys, SC_CLOSE, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "&Close\tAlt+F4");
    key(VK_SPACE, Alt);
    // Picks "&Close" by its mnemonic. The frame handles neither WM_SYSCOMMAND nor WM_CLOSE, so the
    // default procedure destroys it.
    key('C'); // Close
    pump();
    EXPECT_FALSE(IsWindow(frame_)) << "SC_CLOSE closed the window";
}
