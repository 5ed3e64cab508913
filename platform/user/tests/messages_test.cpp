// Messages: the queue and its status, keyboard hooks at retrieval, key flags,
// state and names, TranslateMessage and ToAscii, mouse messages, double-click
// settings and activation by click, timers, system parameters.
#include <cstring>

#include "corvane/user/input.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using Messages = UserTest;

// The notes KeyHook leaves for its test: the arguments of its calls, the handle it needs for
// passing a key on, and the one virtual key it consumes. With eat at 0 nothing is consumed, since
// no key has code 0.
struct HookLog {
    std::vector<std::pair<WPARAM, LPARAM>> keys;
    HHOOK hook;
    UINT eat = 0;
};
// A hook procedure is a plain callback with no room for a context pointer, so the test and KeyHook
// share this global. The test assigns a fresh HookLog before installing the hook, or keys from an
// earlier run would count.
HookLog g_hook;

// Records the key before deciding on it, so a consumed key is in the log too. Returning 1 discards
// the key; anything else, a negative code included, goes on through CallNextHookEx, as the hook
// convention demands.
LRESULT CALLBACK KeyHook(int code, WPARAM vk, LPARAM flags) {
    if (code >= 0) {
        g_hook.keys.emplace_back(vk, flags);
    }
    if (code >= 0 && vk == g_hook.eat) {
        return 1;
    }
    return CallNextHookEx(g_hook.hook, code, vk, flags);
}

// Only queues the two events. Hooks, key state and window messages follow when the test pumps, so
// several taps can be lined up first and are then read in order.
void tap(UINT vk) {
    raw_key(vk, true);
    raw_key(vk, false);
}

TEST_F(Messages, AKeyboardHookSeesKeysFirstAndDiscardsTheOnesItConsumes) {
    const HWND w = top("w", 0, 0, 100, 100);
    ASSERT_EQ(GetFocus(), w);
    g_hook = HookLog{};
    // Must be set after the reset above, which puts it back to 0, and before the pump, which is
    // when KeyHook reads it.
    g_hook.eat = VK_ESCAPE;
    g_hook.hook = SetWindowsHookEx(WH_KEYBOARD, KeyHook, HINSTANCE(), GetCurrentTask());
    ASSERT_TRUE(g_hook.hook);
    EXPECT_EQ(g_hook.hook.value() >> 16, 0x484Bu); // a 32-bit handle
    watch({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    tap(VK_ESCAPE);
    tap('A');
    // Nothing is hooked before the queue is read.
    EXPECT_TRUE(g_hook.keys.empty());
    pump();
    // Two taps make four calls, down and up for each key: entries 0 and 1 are Escape, 2 and 3 are
    // 'A'. Both halves of Escape match eat, so neither its press nor its release gets past the
    // hook.
    ASSERT_EQ(g_hook.keys.size(), 4u);
    EXPECT_EQ(g_hook.keys[0].first, VK_ESCAPE);
    EXPECT_EQ(g_hook.keys[2].first, static_cast<WPARAM>('A'));
    // The consumed key reached no window; the passed one did, with its character.
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Logged& l : recorder().log) {
        got.emplace_back(l.msg, l.wParam);
    }
    // The key messages carry the virtual key, capital 'A', while the character is 'a' because
    // Shift is up. The character comes before the key-up even though tap had queued that release
    // before the pump began.
    const std::vector<std::pair<UINT, WPARAM>> want = {
        {WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}, {WM_KEYUP, 'A'}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(UnhookWindowsHookEx(g_hook.hook));
    // A handle works once: the second call meets a hook already gone, and the null handle never
    // named one. The count of 0 then shows that the failed calls left nothing behind.
    EXPECT_FALSE(UnhookWindowsHookEx(g_hook.hook));
    EXPECT_FALSE(UnhookWindowsHookEx(HHOOK()));
    EXPECT_EQ(user_counts().hooks, 0u);
    // The last argument is a task handle that should name no running task, so installing must fail
    // instead of falling back to the current task.
    EXPECT_FALSE(
        SetWindowsHookEx(WH_KEYBOARD, KeyHook, HINSTANCE(), HTASK(static_cast<WORD>(0x7777))));
}

// Two hooks of the older calls, each keeping the handle SetWindowsHook gave
// it and passing keys on through DefHookProc; the newer one eats F1.
HHOOK g_old_first, g_old_second;
// Both procedures write to this one list, so it shows the order in which they ran as well as what
// each saw. The entries are decimal key codes: 'B' is 66 and VK_F1 is 112.
std::vector<std::string> g_old_calls;

// The older chain has no handle argument in DefHookProc's place for one; it takes the address of
// the variable holding what SetWindowsHook returned. That variable must therefore outlive the
// hook, which is why it is a global.
LRESULT CALLBACK OldFirst(int code, WPARAM vk, LPARAM flags) {
    g_old_calls.push_back("first " + std::to_string(vk));
    return DefHookProc(code, vk, flags, &g_old_first);
}

// Logs first and eats afterwards, so "second 112" appears although the key stops here. The missing
// "first 112" is then the evidence that it was eaten.
LRESULT CALLBACK OldSecond(int code, WPARAM vk, LPARAM flags) {
    g_old_calls.push_back("second " + std::to_string(vk));
    if (code >= 0 && vk == VK_F1) {
        return 1;
    }
    return DefHookProc(code, vk, flags, &g_old_second);
}

TEST_F(Messages, TheOlderHookCallsChainThroughDefHookProc) {
    top("w", 0, 0, 100, 100);
    g_old_calls.clear();
    // The results go straight into the globals whose addresses the procedures hand to DefHookProc.
    // They have to be in place before the pump, because that is when the procedures first run.
    g_old_first = SetWindowsHook(WH_KEYBOARD, OldFirst);
    g_old_second = SetWindowsHook(WH_KEYBOARD, OldSecond);
    ASSERT_TRUE(g_old_first);
    ASSERT_TRUE(g_old_second);
    EXPECT_FALSE(SetWindowsHook(WH_KEYBOARD, nullptr));
    EXPECT_FALSE(SetWindowsHook(WH_JOURNALRECORD, OldFirst)) << "a kind not offered";
    watch({WM_KEYDOWN});
    // Presses only, with no releases, to keep the expected list short: 'B' passes through both
    // hooks and gives two entries, while F1 stops at the newer one and gives a single entry.
    raw_key('B', true);
    raw_key(VK_F1, true);
    pump();
    const std::vector<std::string> want = {"second 66", "first 66", "second 112"};
    EXPECT_EQ(g_old_calls, want) << "newest first, F1 eaten before the older hook";
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].wParam, static_cast<WPARAM>('B'));

    // The older way of unhooking finds a hook by its kind and procedure together. A mismatch in
    // kind must leave the hook installed, which the successful call on the next line confirms; the
    // one after that finds it gone.
    EXPECT_FALSE(UnhookWindowsHook(WH_GETMESSAGE, OldSecond)) << "not of that kind";
    EXPECT_TRUE(UnhookWindowsHook(WH_KEYBOARD, OldSecond));
    EXPECT_FALSE(UnhookWindowsHook(WH_KEYBOARD, OldSecond));
    g_old_calls.clear();
    // The same key again, now with the newer hook removed: it gets through to OldFirst, so the
    // chain was mended and not cut when its head went away.
    raw_key(VK_F1, true);
    pump();
    EXPECT_EQ(g_old_calls, (std::vector<std::string>{"first 112"}));
    // With no handle variable there is no next hook to call, and the answer is 0, which means the
    // key is not consumed.
    EXPECT_EQ(DefHookProc(0, 0, 0, nullptr), 0);
    EXPECT_TRUE(UnhookWindowsHook(WH_KEYBOARD, OldFirst));
    EXPECT_EQ(user_counts().hooks, 0u);
}

TEST_F(Messages, KeyMessagesCarryTheClassicFlags) {
    top("w", 0, 0, 100, 100);
    watch({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP});
    // Nine raw events are queued and nine messages expected, so a held key is not merged into one
    // message with a higher repeat count. Indices 0 to 3 are 'A', 4 to 7 the Alt+D sequence, and 8
    // the left arrow.
    raw_key('A', true);
    raw_key('A', true); // held: the host repeats it
    raw_key('A', true);
    raw_key('A', false);
    raw_key(VK_MENU, true);
    raw_key('D', true);
    raw_key('D', false);
    raw_key(VK_MENU, false);
    raw_key(VK_LEFT, true);
    pump();
    const auto& log = recorder().log;
    ASSERT_EQ(log.size(), 9u);
    // Converts to an unsigned type before shifting. A key-up has bit 31 set, which can make the
    // LPARAM negative, and shifting a signed negative value would drag the sign along.
    const auto bit = [](LPARAM l, int b) { return (static_cast<DWORD>(l) >> b) & 1; };
    // Repeat count 1 and the scan code in every message.
    for (const Logged& l : log) {
        EXPECT_EQ(LOWORD(l.lParam), 1);
    }
    // The scan code sits in bits 16 to 23, above the repeat count in the low word; 0x1E is the 'A'
    // key of the US keyboard.
    EXPECT_EQ((static_cast<DWORD>(log[0].lParam) >> 16) & 0xFF, 0x1Eu);
    EXPECT_EQ(bit(log[0].lParam, 30), 0u);
    EXPECT_EQ(bit(log[1].lParam, 30), 1u); // auto-repeat: already down
    EXPECT_EQ(bit(log[2].lParam, 30), 1u);
    EXPECT_EQ(log[3].msg, WM_KEYUP);
    // A release has both top bits set: bit 31 says the key is going up, and bit 30 says it was
    // down before, which is so for a normal release.
    EXPECT_EQ(bit(log[3].lParam, 31), 1u);
    EXPECT_EQ(bit(log[3].lParam, 30), 1u);
    // Pressing Alt is itself a system key message, and so is 'D' while Alt is held. Once Alt is
    // released, the arrow at index 8 is an ordinary WM_KEYDOWN again with the Alt bit, 29, clear.
    EXPECT_EQ(log[4].msg, WM_SYSKEYDOWN);
    EXPECT_EQ(log[5].msg, WM_SYSKEYDOWN); // Alt+D
    EXPECT_EQ(bit(log[5].lParam, 29), 1u);
    EXPECT_EQ(log[7].msg, WM_SYSKEYUP);
    EXPECT_EQ(log[8].msg, WM_KEYDOWN);
    EXPECT_EQ(bit(log[8].lParam, 29), 0u);
    EXPECT_EQ(bit(log[8].lParam, 24), 1u); // an extended key
}

TEST_F(Messages, GetKeyStateFollowsTheMessagesRead) {
    top("w", 0, 0, 100, 100);
    raw_key(VK_CONTROL, true);
    // The two states part between the arrival of an event and its reading: GetAsyncKeyState
    // follows the hardware at once, while GetKeyState changes only when the message leaves the
    // queue. A procedure thus sees the keyboard as it was for the message it handles.
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);      // not read yet
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0); // but physically down
    pump();
    // The stored byte is 0x80 for down plus 0x01 for toggled, 0x81, and it is sign-extended to 16
    // bits, giving 0xFF81. The extension is what lets callers test for a negative value or for an
    // inner bit such as 0x1000.
    EXPECT_EQ(static_cast<WORD>(GetKeyState(VK_CONTROL)), 0xFF81); // down, and toggled by the press
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x1000, 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    raw_key(VK_CONTROL, false);
    pump();
    // The release clears the down bit and leaves the toggle bit as the press set it, so 0x81
    // becomes 0x01.
    EXPECT_EQ(static_cast<WORD>(GetKeyState(VK_CONTROL)), 0x0001);
    tap(VK_CAPITAL);
    pump();
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1);
    // The second press of Caps Lock flips the toggle from 1 back to 0 while the key is down: the
    // byte is 0x80, read as 0xFF80. GetKeyboardState below gives the same byte without the sign
    // extension.
    raw_key(VK_CAPITAL, true);
    pump();
    EXPECT_EQ(static_cast<WORD>(GetKeyState(VK_CAPITAL)), 0xFF80);
    BYTE keys[256];
    GetKeyboardState(keys);
    EXPECT_EQ(keys[VK_CAPITAL], 0x80);
}

TEST_F(Messages, TranslateMessageMakesTheCharactersOfTheUsLayout) {
    top("w", 0, 0, 100, 100);
    struct Case {
        std::vector<UINT> held;
        UINT vk;
        UINT msg;
        WPARAM ch;
    };
    // A msg of 0 marks keys that make no character. Control with a letter gives the letter's place
    // in the alphabet, so 'A' becomes 1, and Alt turns the character into a WM_SYSCHAR instead of
    // a WM_CHAR.
    const Case cases[] = {
        {{}, 'A', WM_CHAR, 'a'},
        {{VK_SHIFT}, 'A', WM_CHAR, 'A'},
        {{VK_CONTROL}, 'A', WM_CHAR, 1},
        {{VK_SHIFT}, '1', WM_CHAR, '!'},
        {{}, VK_OEM_2, WM_CHAR, '/'},
        {{VK_SHIFT}, VK_OEM_7, WM_CHAR, '"'},
        {{}, VK_RETURN, WM_CHAR, '\r'},
        {{}, VK_BACK, WM_CHAR, 8},
        {{VK_MENU}, 'D', WM_SYSCHAR, 'd'},
        {{}, VK_DELETE, 0, 0},
        {{}, VK_F6, 0, 0},
    };
    for (const Case& k : cases) {
        // Starting the watch inside the loop gives each case its own log, so the expected size is
        // 1 and not a running total.
        watch({WM_CHAR, WM_SYSCHAR});
        for (UINT h : k.held) {
            raw_key(h, true);
        }
        tap(k.vk);
        // The held keys must come up again, or a modifier would still be down for the next case:
        // Shift left over from one row would turn a later '/' into '?'.
        for (UINT h : k.held) {
            raw_key(h, false);
        }
        pump();
        if (k.msg == 0) {
            EXPECT_TRUE(recorder().log.empty()) << k.vk;
            continue;
        }
        ASSERT_EQ(recorder().log.size(), 1u) << k.vk;
        EXPECT_EQ(recorder().log[0].msg, k.msg);
        EXPECT_EQ(recorder().log[0].wParam, k.ch) << k.vk;
    }
    // Caps Lock capitalises letters; Shift undoes it.
    tap(VK_CAPITAL);
    watch({WM_CHAR});
    tap('Q');
    raw_key(VK_SHIFT, true);
    tap('Q');
    raw_key(VK_SHIFT, false);
    pump();
    ASSERT_EQ(recorder().log.size(), 2u);
    EXPECT_EQ(recorder().log[0].wParam, 'Q');
    EXPECT_EQ(recorder().log[1].wParam, 'q');
}

TEST_F(Messages, SentMessagesNestPostedOnesQueueAndQuitEndsGetMessage) {
    const HWND w = top("w", 0, 0, 100, 100);
    pump();
    std::vector<int> order;
    // Message 1 posts 3, then sends 2 from inside itself. The sent message runs at once and
    // returns 2, so the outer result is 2 + 10 = 12, while 3 waits in the queue until it is read.
    recorder().on_message = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT& r) {
        if (msg != WM_USER) {
            return false;
        }
        order.push_back(static_cast<int>(wParam));
        if (wParam == 1) {
            PostMessage(h, WM_USER, 3, 0);
            r = SendMessage(h, WM_USER, 2, 0) + 10;
        } else {
            r = static_cast<LRESULT>(wParam);
        }
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 1, 0), 12);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    MSG m;
    // PM_NOREMOVE leaves message 3 where it is. The quit request made next does not overtake it:
    // GetMessage still delivers 3, and only the call after that returns FALSE with WM_QUIT and the
    // exit code in wParam.
    EXPECT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    PostQuitMessage(5);
    EXPECT_TRUE(GetMessage(&m, HWND(), 0, 0));
    DispatchMessage(&m);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 5);
    // Messages of a window that is gone are dropped.
    PostMessage(w, WM_USER, 9, 0);
    DestroyWindow(w);
    // The filter admits only WM_USER, so whatever else destroying the window may have queued
    // cannot make this call succeed.
    EXPECT_FALSE(PeekMessage(&m, HWND(), WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Messages, MouseMessagesInClientCoordinatesWithKeyFlagsAndDoubleClicks) {
    const HWND p = top("p", 100, 100, 300, 200);
    const HWND single = child(p, 1, 10, 10, 50, 50);
    const HWND dbl = child(p, 2, 100, 10, 50, 50, WS_CHILD | WS_VISIBLE, "RecDbl");
    pump();
    POINT o{0, 0};
    // Raw mouse events are in screen coordinates, messages in client ones. Taking the child's
    // origin on the screen first lets the test aim at client point (5, 7) without knowing how wide
    // the parent's frame is.
    ClientToScreen(single, &o);
    watch({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE});
    raw_key(VK_SHIFT, true);
    raw_mouse_move(o.x + 5, o.y + 7);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    raw_key(VK_SHIFT, false);
    pump();
    ASSERT_EQ(recorder().log.size(), 5u);
    EXPECT_EQ(recorder().log[0].msg, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(recorder().log[1].msg, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(recorder().log[1].hwnd, single);
    EXPECT_EQ(recorder().log[1].lParam, MAKELPARAM(5, 7));
    EXPECT_EQ(recorder().log[1].wParam, MK_LBUTTON | MK_SHIFT);
    // The flags describe the state after the event, so the button going up is no longer in its own
    // message; only Shift remains.
    EXPECT_EQ(recorder().log[2].wParam, MK_SHIFT);
    EXPECT_EQ(recorder().log[3].msg, static_cast<UINT>(WM_LBUTTONDOWN)); // no CS_DBLCLKS
    // ClientToScreen converts the point in place, so it has to be zeroed before it is used for
    // another window.
    o = POINT{0, 0};
    ClientToScreen(dbl, &o);
    watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    raw_mouse_move(o.x + 1, o.y + 1);
    for (int i = 0; i < 2; ++i) {
        raw_mouse_button(0, true);
        raw_mouse_button(0, false);
    }
    pump();
    EXPECT_EQ(recorder().messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    // Too slow for a double click.
    watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    // This click follows the double click at once and still comes as a plain button-down: a
    // completed double click is used up and the count starts over. The next click comes one unit
    // past the limit and is plain as well.
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    advance_clock(GetDoubleClickTime() + 1);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(recorder().messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
}

TEST_F(Messages, AClickActivatesAnInactiveWindowAndADisabledWindowTakesNoInput) {
    const HWND a = top("a", 0, 0, 200, 200);
    const HWND b = top("b", 300, 0, 200, 200);
    const HWND bc = child(b, 1, 10, 10, 50, 50);
    ASSERT_EQ(GetActiveWindow(), b);
    watch({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN});
    raw_mouse_move(50, 100);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(GetActiveWindow(), a);
    const auto acts = recorder().of(WM_ACTIVATE);
    // Changing the active window takes two messages, first to b as it loses activation, then to a
    // as it gains it. Only the second has to say that a click was the cause.
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[1].hwnd, a);
    EXPECT_EQ(acts[1].wParam, WA_CLICKACTIVE);
    EXPECT_EQ(recorder().of(WM_LBUTTONDOWN).size(), 1u);

    EnableWindow(bc, FALSE);
    POINT o{5, 5};
    ClientToScreen(bc, &o);
    watch({WM_LBUTTONDOWN});
    // The pointer stays at this spot for the rest of the test, so the later clicks need no move of
    // their own. Each one tries the same point under a different state of b.
    raw_mouse_move(o.x, o.y);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    // The click on the disabled child goes to its parent.
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].hwnd, b);
    EnableWindow(b, FALSE);
    watch({WM_LBUTTONDOWN});
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_TRUE(recorder().log.empty());
    // With a popup of its own up (a modal dialog's way), the click brings the popup forward.
    const HWND popup = top("popup", 600, 300, 30, 30, WS_POPUP | WS_VISIBLE, b);
    // Activation is moved away first, so that the check after the click can tell a change from a
    // state that was already there. The popup does not lie under the pointer, and no button
    // message is delivered to anyone.
    SetActiveWindow(a);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(GetActiveWindow(), popup);
    EXPECT_TRUE(recorder().log.empty());
}

TEST_F(Messages, CaptureSendsTheMouseToOneWindowWhereverItIs) {
    const HWND a = top("a", 0, 0, 200, 200);
    const HWND b = top("b", 300, 0, 200, 200);
    pump();
    SetCapture(a);
    watch({WM_MOUSEMOVE});
    // The point (400, 100) lies inside b, which spans x 300 to 500, yet the move goes to a while a
    // holds the capture.
    raw_mouse_move(400, 100);
    pump();
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].hwnd, a);
    POINT o{0, 0};
    ClientToScreen(a, &o);
    // The coordinate stays relative to a although the point is outside it. It goes through SHORT
    // because client coordinates are signed and can be negative to the left of or above a
    // capturing window.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(recorder().log[0].lParam)), 400 - o.x);
    ReleaseCapture();
    watch({WM_MOUSEMOVE});
    raw_mouse_move(401, 100);
    pump();
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].hwnd, b);
}

TEST_F(Messages, TimersFireOnTheVirtualClockOnceWhenDue) {
    const HWND w = top("w", 0, 0, 100, 100);
    pump();
    EXPECT_EQ(SetTimer(w, 7, 100, nullptr), 7);
    watch({WM_TIMER});
    advance_clock(99);
    pump();
    EXPECT_TRUE(recorder().log.empty());
    // The clock now stands at 349, past the due times 100, 200 and 300, but missed intervals are
    // not made up one by one. Another 100 then brings exactly one more message.
    advance_clock(250); // overdue by more than one interval: still one message
    pump();
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].wParam, 7);
    advance_clock(100);
    pump();
    EXPECT_EQ(recorder().log.size(), 2u);
    EXPECT_EQ(user_counts().timers, 1u);
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_FALSE(KillTimer(w, 7));
    advance_clock(1000);
    pump();
    EXPECT_EQ(recorder().log.size(), 2u);
    // A window's timers go with it.
    SetTimer(w, 1, 10, nullptr);
    DestroyWindow(w);
    EXPECT_EQ(user_counts().timers, 0u);
}

TEST_F(Messages, SystemTimersPostWmSysTimerApartFromTheWmTimerOnes) {
    const HWND w = top("w", 0, 0, 100, 100);
    pump();
    EXPECT_EQ(SetSystemTimer(HWND(), 3, 100, nullptr), 0u);
    EXPECT_EQ(SetSystemTimer(w, 3, 100, nullptr), 3u);
    // Same window and same id as the system timer above: the two kinds are kept apart, so neither
    // call replaces the other. Killing the system timer below must leave this one running.
    EXPECT_EQ(SetTimer(w, 3, 100, nullptr), 3u);
    watch({WM_TIMER, WM_SYSTIMER});
    advance_clock(100);
    pump();
    // Both fall due at the same moment, and the system timer's message comes out first.
    EXPECT_EQ(recorder().messages(), (std::vector<UINT>{WM_SYSTIMER, WM_TIMER}));
    EXPECT_EQ(recorder().of(WM_SYSTIMER)[0].wParam, 3);
    EXPECT_TRUE(KillSystemTimer(w, 3));
    EXPECT_FALSE(KillSystemTimer(w, 3));
    clear_log();
    advance_clock(100);
    pump();
    EXPECT_EQ(recorder().messages(), (std::vector<UINT>{WM_TIMER})); // the other one stays
    EXPECT_TRUE(KillTimer(w, 3));
    EXPECT_FALSE(KillTimer(w, 3));
}

TEST_F(Messages, GetQueueStatusTellsWhatIsQueuedAndWhatIsNew) {
    const HWND w = top("w", 0, 0, 100, 100);
    pump();
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
    struct Case {
        const char* what;
        std::function<void()> queue;
        UINT kind;
    };
    const Case cases[] = {
        {"key", [] { raw_key('A', true); }, QS_KEY},
        {"move", [] { raw_mouse_move(10, 10); }, QS_MOUSEMOVE},
        {"button", [] { raw_mouse_button(0, true); }, QS_MOUSEBUTTON},
        {"post", [w] { PostMessage(w, WM_USER, 0, 0); }, QS_POSTMESSAGE},
        {"quit", [] { PostQuitMessage(0); }, QS_POSTMESSAGE},
        {"timer", [w] { SetTimer(w, 1, 10, nullptr); advance_clock(10); }, QS_TIMER},
        {"paint", [w] { InvalidateRect(w, nullptr, FALSE); }, QS_PAINT},
    };
    for (const Case& k : cases) {
        k.queue();
        // The low word holds the kinds that are new since the queue was last looked at, the high
        // word the kinds that are in it now. Right after queueing they agree; asking clears only
        // the low word, as the second call shows.
        EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), MAKELONG(k.kind, k.kind)) << k.what;
        // Still there, no longer new; and only the kinds asked.
        EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), MAKELONG(0, k.kind)) << k.what;
        EXPECT_EQ(GetQueueStatus(QS_ALLINPUT & ~k.kind), 0u) << k.what;
        // Empties the queue so that the next case starts from 0. KillTimer runs for all cases and
        // simply fails where no timer was set; without it the timer case could fire again later.
        run_until_idle();
        KillTimer(w, 1);
        MSG m;
        PeekMessage(&m, HWND(), 0, 0, PM_REMOVE); // the quit message
        EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u) << k.what;
    }
    // PeekMessage looks at the queue too: what was there is no longer new,
    // what comes after is.
    PostMessage(w, WM_USER, 0, 0);
    MSG m;
    EXPECT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
    // The posted message was seen by PeekMessage and is only in the high word now, while the key
    // arrived after that look and is in both.
    raw_key('B', true);
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), MAKELONG(QS_KEY, QS_KEY | QS_POSTMESSAGE));
    // A message that came and went is not reported.
    run_until_idle();
    PostMessage(w, WM_USER, 0, 0);
    while (PeekMessage(&m, HWND(), WM_USER, WM_USER, PM_REMOVE)) {
    }
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
}

TEST_F(Messages, ReplyMessageInsideASentMessageLeavesTheAnswerToTheProcedure) {
    const HWND w = top("w", 0, 0, 100, 100);
    // Starts as TRUE so that the later EXPECT_FALSE also proves that the handler ran and stored
    // its answer.
    BOOL replied = TRUE;
    recorder().on_message = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != WM_USER) {
            return false;
        }
        replied = ReplyMessage(5);
        r = 9;
        return true;
    };
    // The sender is the same task, so there is no waiting caller to answer early: the early reply
    // of 5 is ignored and the procedure's own 9 comes back.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 9);
    EXPECT_FALSE(replied); // sent from within the task
    EXPECT_FALSE(ReplyMessage(1));
}

TEST_F(Messages, SystemParametersInfoAnswersAsTheMetricsDoAndKeepsWhatIsSet) {
    struct Get {
        UINT action;
        int value;
    };
    const Get gets[] = {
        {SPI_GETBEEP, TRUE},
        {SPI_GETBORDER, GetSystemMetrics(SM_CXFRAME) - 1},
        {SPI_GETKEYBOARDSPEED, 31},
        {SPI_GETKEYBOARDDELAY, 1},
        {SPI_ICONHORIZONTALSPACING, GetSystemMetrics(SM_CXICONSPACING)},
        {SPI_ICONVERTICALSPACING, GetSystemMetrics(SM_CYICONSPACING)},
        {SPI_GETSCREENSAVETIMEOUT, 120},
        {SPI_GETSCREENSAVEACTIVE, FALSE},
        {SPI_GETGRIDGRANULARITY, 0},
        {SPI_GETICONTITLEWRAP, TRUE},
        {SPI_GETMENUDROPALIGNMENT, GetSystemMetrics(SM_MENUDROPALIGNMENT)},
        {SPI_GETFASTTASKSWITCH, TRUE},
    };
    for (const Get& g : gets) {
        // A value no entry expects, so a call that returned TRUE without writing an answer would
        // be noticed.
        int value = -7;
        EXPECT_TRUE(SystemParametersInfo(g.action, 0, &value, 0)) << g.action;
        EXPECT_EQ(value, g.value) << g.action;
        // Nowhere to answer (the spacings set themselves then).
        if (g.action != SPI_ICONHORIZONTALSPACING && g.action != SPI_ICONVERTICALSPACING) {
            EXPECT_FALSE(SystemParametersInfo(g.action, 0, nullptr, 0)) << g.action;
        }
    }
    int dummy = 0;
    for (UINT unknown : {0u, 6u, 12u, 20u, 21u, 26u, 28u, 34u, 36u, 99u})
        EXPECT_FALSE(SystemParametersInfo(unknown, 1, &dummy, 0)) << unknown;

    struct Set {
        UINT set, get;
        UINT param;
        int value; // as read back
    };
    // What is read back can differ from what was passed, because values are limited: a keyboard
    // speed of 40 comes back as 31, and a vertical icon spacing of 10 as 32.
    const Set sets[] = {
        {SPI_SETBEEP, SPI_GETBEEP, FALSE, FALSE},
        {SPI_SETKEYBOARDSPEED, SPI_GETKEYBOARDSPEED, 40, 31},
        {SPI_SETKEYBOARDDELAY, SPI_GETKEYBOARDDELAY, 2, 2},
        {SPI_SETSCREENSAVETIMEOUT, SPI_GETSCREENSAVETIMEOUT, 300, 300},
        {SPI_SETSCREENSAVEACTIVE, SPI_GETSCREENSAVEACTIVE, TRUE, TRUE},
        {SPI_ICONHORIZONTALSPACING, SPI_ICONHORIZONTALSPACING, 90, 90},
        {SPI_ICONVERTICALSPACING, SPI_ICONVERTICALSPACING, 10, 32}, // never below an icon
    };
    for (const Set& k : sets) {
        EXPECT_TRUE(SystemParametersInfo(k.set, k.param, nullptr, 0)) << k.set;
        int value = -7;
        EXPECT_TRUE(SystemParametersInfo(k.get, 0, &value, 0)) << k.set;
        EXPECT_EQ(value, k.value) << k.set;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXICONSPACING), 90);
    // Relies on the loop above having left the beep switched off. The count is compared with its
    // value just before the call, so earlier beeps do not matter.
    const unsigned beeps = beep_count();
    MessageBeep(0); // the beep is off
    EXPECT_EQ(beep_count(), beeps);

    int mouse[3] = {};
    EXPECT_TRUE(SystemParametersInfo(SPI_GETMOUSE, 0, mouse, 0));
    EXPECT_EQ(mouse[0], 2);
    const int faster[3] = {4, 8, 2};
    // One pointer parameter serves both reading and setting, so it cannot be const. The set call
    // only reads the three numbers, which makes the cast acceptable for a constant array.
    EXPECT_TRUE(SystemParametersInfo(SPI_SETMOUSE, 0, const_cast<int*>(faster), 0));
    EXPECT_TRUE(SystemParametersInfo(SPI_GETMOUSE, 0, mouse, 0));
    EXPECT_EQ(std::vector<int>(mouse, mouse + 3), std::vector<int>(faster, faster + 3));

    LOGFONT lf{};
    EXPECT_TRUE(SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(lf.lfHeight, -11);
}

TEST_F(Messages, DoubleClickSettingsAndSwappedButtonsReachTheMouseMessages) {
    const HWND w = top("w", 100, 100, 200, 200, WS_POPUP | WS_VISIBLE);
    // The style belongs to the window's class and not to the window; without CS_DBLCLKS a second
    // click would arrive as a plain button-down whatever the settings.
    SetClassWord(w, GCW_STYLE, CS_DBLCLKS);
    pump();
    auto clicks_3px_apart = [&] {
        watch({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK});
        raw_mouse_move(150, 150);
        raw_mouse_button(0, true);
        raw_mouse_button(0, false);
        raw_mouse_move(153, 150);
        raw_mouse_button(0, true);
        raw_mouse_button(0, false);
        pump();
        // Moves on well past the double-click time, so the last click of one call cannot pair with
        // the first click of the next.
        advance_clock(2000);
        return recorder().messages();
    };
    EXPECT_EQ(clicks_3px_apart(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
    EXPECT_TRUE(SystemParametersInfo(SPI_SETDOUBLECLKWIDTH, 8, nullptr, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 8);
    EXPECT_EQ(clicks_3px_apart(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    EXPECT_TRUE(SystemParametersInfo(SPI_SETDOUBLECLICKTIME, 321, nullptr, 0));
    EXPECT_EQ(GetDoubleClickTime(), 321u);
    EXPECT_TRUE(SystemParametersInfo(SPI_SETDOUBLECLKHEIGHT, 6, nullptr, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 6);

    EXPECT_FALSE(SwapMouseButton(TRUE));
    EXPECT_EQ(GetSystemMetrics(SM_SWAPBUTTON), 1);
    EXPECT_EQ(clicks_3px_apart(), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}));
    // SwapMouseButton returns the setting from before the call. That makes it a way to read the
    // state too: two lines below, its TRUE shows that SPI_SETMOUSEBUTTONSWAP changed the same
    // setting.
    EXPECT_TRUE(SwapMouseButton(FALSE));
    EXPECT_TRUE(SystemParametersInfo(SPI_SETMOUSEBUTTONSWAP, TRUE, nullptr, 0));
    EXPECT_TRUE(SwapMouseButton(FALSE));
    EXPECT_EQ(clicks_3px_apart(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));

    // A change told to the top-level windows when asked.
    watch({WM_WININICHANGE});
    EXPECT_TRUE(SystemParametersInfo(SPI_SETBEEP, TRUE, nullptr, SPIF_UPDATEINIFILE));
    EXPECT_TRUE(recorder().log.empty());
    EXPECT_TRUE(SystemParametersInfo(SPI_SETBEEP, TRUE, nullptr, SPIF_SENDWININICHANGE));
    EXPECT_EQ(recorder().of(WM_WININICHANGE).size(), 1u);
}

TEST_F(Messages, ToAsciiMakesTheCharacterTranslateMessageMakes) {
    const HWND w = top("w", 0, 0, 100, 100);
    pump();
    struct State {
        const char* what;
        std::vector<UINT> down;
        std::vector<UINT> toggled;
    };
    const State states[] = {{"plain", {}, {}},           {"shift", {VK_SHIFT}, {}},
                            {"caps", {}, {VK_CAPITAL}},  {"ctrl", {VK_CONTROL}, {}},
                            {"num lock", {}, {VK_NUMLOCK}}, {"alt", {VK_MENU}, {}}};
    for (const State& st : states) {
        BYTE keys[256] = {};
        for (UINT k : st.down)
            keys[k] = 0x80;
        for (UINT k : st.toggled)
            keys[k] = 0x01;
        // TranslateMessage works from the task's key state and ToAscii from the table it is given.
        // Loading the same table into the task puts both on an equal footing for the comparison.
        SetKeyboardState(keys);
        for (UINT vk = 1; vk < 256; ++vk) {
            const UINT scan = MapVirtualKey(vk, 0);
            const MSG down{w, WM_KEYDOWN, vk, MAKELPARAM(1, scan), 0, {}};
            TranslateMessage(&down);
            MSG typed{};
            // PM_REMOVE takes the character out so that it is not mistaken for the next key's. A
            // failed peek is an answer as well: ToAscii must then return 0.
            const BOOL made = PeekMessage(&typed, HWND(), WM_CHAR, WM_CHAR, PM_REMOVE);
            DWORD ch = 0xFFFF;
            EXPECT_EQ(ToAscii(vk, scan, keys, &ch, 0), made ? 1 : 0) << st.what << " " << vk;
            if (made) {
                EXPECT_EQ(ch, typed.wParam) << st.what << " " << vk;
            }
        }
    }
    BYTE keys[256] = {};
    keys[VK_SHIFT] = 0x80;
    DWORD ch = 0;
    // The loop above only shows that the two calls agree, and they could be wrong together; these
    // lines pin some results to fixed characters.
    EXPECT_EQ(ToAscii('A', 0x1E, keys, &ch, 0), 1);
    EXPECT_EQ(ch, static_cast<DWORD>('A'));
    EXPECT_EQ(ToAscii('2', 0x03, keys, &ch, 0), 1);
    EXPECT_EQ(ch, static_cast<DWORD>('@'));
    // 0x801E is scan code 0x1E with the top bit set, which marks a release, and a release makes no
    // character.
    EXPECT_EQ(ToAscii('A', 0x801E, keys, &ch, 0), 0); // going up
    EXPECT_EQ(ToAscii(VK_F1, 0x3B, keys, &ch, 0), 0);
    EXPECT_EQ(ToAscii('A', 0x1E, nullptr, &ch, 0), 0);
}

TEST_F(Messages, GetKeyNameTextNamesTheKeysOfTheUsKeyboard) {
    struct Case {
        UINT scan;
        bool extended;
        bool either_side;
        const char* name;
    };
    const Case cases[] = {
        {0x1C, false, false, "Enter"},    {0x1C, true, false, "Num Enter"},
        {0x2A, false, false, "Shift"},    {0x36, false, false, "Right Shift"},
        {0x36, false, true, "Shift"},     {0x1D, false, false, "Ctrl"},
        {0x1D, true, false, "Right Ctrl"}, {0x1D, true, true, "Ctrl"},
        {0x38, true, true, "Alt"},        {0x3B, false, false, "F1"},
        {0x58, false, false, "F12"},      {0x47, false, false, "Num 7"},
        {0x47, true, false, "Home"},      {0x53, true, false, "Delete"},
        {0x1E, false, false, "A"},        {0x02, false, false, "1"},
        {0x1A, false, false, "["},        {0x39, false, false, "Space"},
        {0x01, false, false, "Esc"},      {0x7F, false, false, ""},
    };
    for (const Case& k : cases) {
        // Builds the lParam of a key message: repeat count 1, the scan code from bit 16, the
        // extended flag in bit 24 and the either-side flag in bit 25. Scan code 0x36 with the last
        // flag is 0x02360001 and gives "Shift" instead of "Right Shift".
        const LONG lParam = static_cast<LONG>((k.scan << 16) | (k.extended ? 1ul << 24 : 0) |
                                              (k.either_side ? 1ul << 25 : 0) | 1);
        // Starts non-empty, so for the scan code without a name the call must write the terminator
        // itself to pass.
        char name[32] = "x";
        EXPECT_EQ(GetKeyNameText(lParam, name, sizeof name), static_cast<int>(std::strlen(k.name)));
        EXPECT_STREQ(name, k.name) << k.scan;
    }
    char shortened[4];
    // 0x1C0001 is the Enter key. Four bytes hold three letters and the terminator, and the return
    // value counts the letters copied, not the length of the full name.
    EXPECT_EQ(GetKeyNameText(0x1C0001, shortened, sizeof shortened), 3);
    EXPECT_STREQ(shortened, "Ent");
    EXPECT_EQ(GetKeyNameText(0x1C0001, shortened, 0), 0);
    EXPECT_EQ(GetKeyNameText(0x1C0001, nullptr, 4), 0);
}

} // namespace
} // namespace corvane::user::test
