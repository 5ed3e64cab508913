// Windows: creation, the tree and Z-order, coordinates, destruction, stale
// handles, words and longs, focus and activation.
#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using Windows = UserTest;

// Walks from GW_CHILD along GW_HWNDNEXT, so the front of the result is the topmost child and the
// back the lowest. A parent without children gives an empty vector. The loop asks each handle for
// its successor, so nothing may be destroyed or reordered during the walk.
std::vector<HWND> siblings_of(HWND parent) {
    std::vector<HWND> out;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        out.push_back(h);
    }
    return out;
}

TEST_F(Windows, CreationSendsTheClassicMessagesInOrderWithTheCreationParameter) {
    int param = 42;
    void* seen = nullptr;
    // Returning false lets the message go on to its usual handling; returning true ends it there
    // with the LRESULT reference as the answer. This one only looks, so creation runs its normal
    // course.
    recorder().on_message = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT&) {
        if (msg == WM_CREATE) {
            seen = reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams;
        }
        return false;
    };
    // WM_SHOWWINDOW is watched so that its absence counts: the style below has no WS_VISIBLE, and
    // the list compared further down therefore ends at WM_MOVE.
    watch({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW});
    const HWND w = CreateWindow("Rec", "T", WS_POPUP | WS_BORDER, 10, 10, 100, 50, HWND(), HMENU(),
                                HINSTANCE(), &param);
    ASSERT_TRUE(w);
    EXPECT_EQ(recorder().messages(),
              (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(seen, &param);
    EXPECT_FALSE(IsWindowVisible(w));
    char text[8];
    // The answer counts characters without the terminator: 1 for "T", although the buffer has room
    // for 8.
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 1);
    EXPECT_STREQ(text, "T");
}

TEST_F(Windows, CreationFailsCleanlyForBadArgumentsAndTheTraceSaysWhy) {
    // Tracing and the capture of stderr must both be on before the first failing call, or its line
    // would be missing from the text searched at the end.
    corvane::kernel::set_res_trace(true);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(),
                              nullptr));
    EXPECT_FALSE(child(HWND(), 1, 0, 0, 10, 10)); // a child needs a parent
    // Armed with 1, the fault hits the very next creation, the window "x". The window "y" after it
    // fails by another route, a WM_CREATE answered with -1, yet both leave the same "refused while
    // being created" line.
    corvane::kernel::arm_fault(corvane::kernel::FaultPoint::CreateWindow, 1);
    EXPECT_FALSE(top("x", 0, 0, 100, 100));
    recorder().on_message = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != WM_CREATE) {
            return false;
        }
        r = -1;
        return true;
    };
    EXPECT_FALSE(top("y", 0, 0, 100, 100));
    // "y" had already got as far as WM_CREATE, so a count of zero shows that a half-made window is
    // taken back completely.
    EXPECT_EQ(user_counts().windows, 0u);
    corvane::kernel::set_res_trace(false);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    // These are fragments to be found anywhere in the trace. The second starts at ", id 1" and the
    // last two at the text, so the class named before them is not pinned down.
    for (const char* line :
         {"[res] CreateWindow: class \"NoSuchClass\", text \"\", id 0: no such window class\n",
          ", id 1: the parent is not a window\n", "text \"x\", id 0: refused while being created\n",
          "text \"y\", id 0: refused while being created\n"}) {
        EXPECT_NE(trace.find(line), std::string::npos) << line << " in\n" << trace;
    }
}

TEST_F(Windows, SetWindowPosOrdersSiblings) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND a = child(p, 1, 0, 0, 10, 10);
    const HWND b = child(p, 2, 0, 0, 10, 10);
    const HWND c = child(p, 3, 0, 0, 10, 10);
    // Children join at the bottom: creation order is sibling order.
    EXPECT_EQ(siblings_of(p), (std::vector<HWND>{a, b, c}));
    struct Case {
        HWND window;
        HWND after;
        UINT flags;
        std::vector<HWND> order;
    };
    // With both flags set, the zeros passed for position and size are ignored and only the sibling
    // order can change.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // The cases build on each other: each starts from the order the one before left. From a, b, c,
    // putting a after b gives b, a, c; then c after b gives b, c, a. SWP_NOZORDER makes HWND_TOP
    // count for nothing, and a window placed after itself succeeds without moving. Reordering the
    // rows would change the expected results.
    const Case cases[] = {
        {c, HWND_TOP, keep, {c, a, b}},
        {c, HWND_BOTTOM, keep, {a, b, c}},
        {a, b, keep, {b, a, c}},
        {c, b, keep, {b, c, a}},
        {b, HWND_TOP, keep | SWP_NOZORDER, {b, c, a}},
        {a, a, keep, {b, c, a}},
    };
    for (const Case& k : cases) {
        EXPECT_TRUE(SetWindowPos(k.window, k.after, 0, 0, 0, 0, k.flags));
        EXPECT_EQ(siblings_of(p), k.order);
    }
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), HWND());
}

TEST_F(Windows, TopLevelWindowsJoinAtTheTopAndOwnedOnesStayAboveTheirOwner) {
    const HWND a = top("a", 0, 0, 100, 100);
    const HWND b = top("b", 0, 0, 100, 100);
    // Unlike children, which join at the bottom, a new top-level window goes on top, so b lies
    // over the older a.
    EXPECT_EQ(GetTopWindow(HWND()), b);
    const HWND owned = top("o", 0, 0, 50, 50, WS_POPUP | WS_VISIBLE, a);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), a);
    // For an owned popup GetParent answers the owner, although the two are siblings in the Z-order
    // and not parent and child.
    EXPECT_EQ(GetParent(owned), a);
    // Raising the owner takes its owned window along and keeps it above: the order becomes owned,
    // a, with b somewhere below.
    BringWindowToTop(a);
    EXPECT_EQ(GetTopWindow(HWND()), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), a);
}

TEST_F(Windows, CoordinatesMapThroughNestedChildren) {
    // A sizing frame of 4 and a caption of 20 (its top line on the frame).
    const HWND p = top("p", 100, 50, 300, 200);
    const HWND c = child(p, 1, 10, 20, 100, 80, WS_CHILD | WS_VISIBLE | WS_BORDER);
    const HWND g = child(c, 2, 5, 6, 30, 30);
    RECT r;
    GetWindowRect(p, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.bottom, 250);
    GetClientRect(p, &r);
    // The frame takes 4 on either side, leaving 292. The height loses 4 above, 4 below and only 19
    // for the caption, because its top line shares a row with the frame: 200 - 8 - 19 = 173.
    EXPECT_EQ(r.right, 300 - 8);
    EXPECT_EQ(r.bottom, 200 - 4 - 4 - 19);
    GetWindowRect(g, &r);
    // Each level adds its own frame before the child's offset. Across: 100 for p, 4 for its frame,
    // 10 for c, 1 for c's border, 5 for g, so 120. Down: 50 + 4 + 19 + 20 + 1 + 6 = 100.
    const int gx = 100 + 4 + 10 + 1 + 5, gy = 50 + 4 + 19 + 20 + 1 + 6;
    EXPECT_EQ(r.left, gx);
    EXPECT_EQ(r.top, gy);
    EXPECT_EQ(r.right, gx + 30);

    POINT pt{1, 2};
    ClientToScreen(g, &pt);
    EXPECT_EQ(pt.x, gx + 1);
    EXPECT_EQ(pt.y, gy + 2);
    // The screen point (121, 102) is taken back past p's client origin at (104, 73), giving (17,
    // 29). The position and frame of p cancel out, so only the offsets of c and g and c's border
    // remain.
    ScreenToClient(p, &pt);
    EXPECT_EQ(pt.x, 10 + 1 + 5 + 1);
    EXPECT_EQ(pt.y, 20 + 1 + 6 + 2);

    POINT pts[2] = {{0, 0}, {3, 4}};
    // From g to p the shift is (16, 27), so the second point (3, 4) becomes (19, 31) and the first
    // becomes (16, 27). The two calls after this pass a count of 1 and carry on with the first
    // point alone.
    MapWindowPoints(g, p, pts, 2);
    EXPECT_EQ(pts[1].x, 16 + 3);
    EXPECT_EQ(pts[1].y, 27 + 4);
    MapWindowPoints(p, HWND(), pts, 1);
    EXPECT_EQ(pts[0].x, gx);
    EXPECT_EQ(pts[0].y, gy);
    MapWindowPoints(HWND(), g, pts, 1);
    EXPECT_EQ(pts[0].x, 0);
    EXPECT_EQ(pts[0].y, 0);

    EXPECT_EQ(WindowFromPoint(POINT{gx + 2, gy + 2}), g);
    // Screen x is 117 here, left of g at 120 but past c's client edge at 115, so the hit falls on
    // c. WindowFromPoint goes down to the deepest window, as the line before shows.
    EXPECT_EQ(WindowFromPoint(POINT{gx - 3, gy + 2}), c);
    // (16, 27) is g's corner in p's coordinates, yet the answer is c: ChildWindowFromPoint looks
    // at direct children only. A point in the client area without a child gives p itself, and one
    // outside the client area gives null.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{16, 27}), c);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{200, 100}), p);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{-1, 5}), HWND());
}

TEST_F(Windows, AdjustWindowRectGivesTheFrameAroundAClientArea) {
    struct Case {
        DWORD style;
        DWORD exstyle;
        RECT window;
    };
    // The client rectangle is (10, 10, 110, 60) throughout. A border adds 1 on each side, and a
    // caption 19 more above: 10 - 1 - 19 = -10. The thick and the modal frame add 4 instead, so
    // the top is 10 - 4 - 19 = -13. WS_OVERLAPPED brings a caption without asking for one. The
    // vertical scroll bar widens the right side by 16: 110 + 1 + 16 = 127.
    const Case cases[] = {
        {WS_POPUP, 0, {10, 10, 110, 60}},
        {WS_POPUP | WS_BORDER, 0, {9, 9, 111, 61}},
        {WS_POPUP | WS_CAPTION, 0, {9, -10, 111, 61}},
        {WS_OVERLAPPED | WS_THICKFRAME, 0, {6, -13, 114, 64}},
        {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {6, -13, 114, 64}},
        {WS_CHILD | WS_BORDER | WS_VSCROLL, 0, {9, 9, 127, 61}},
    };
    for (const Case& k : cases) {
        RECT r{10, 10, 110, 60};
        AdjustWindowRectEx(&r, k.style, FALSE, k.exstyle);
        EXPECT_TRUE(EqualRect(&r, &k.window)) << std::hex << k.style << ": " << std::dec << r.left
                                              << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

TEST_F(Windows, EnumChildWindowsVisitsEveryDescendantDepthFirstUntilFalse) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND a = child(p, 1, 0, 0, 50, 50);
    const HWND a1 = child(a, 11, 0, 0, 10, 10);
    const HWND a2 = child(a, 12, 0, 0, 10, 10);
    const HWND b = child(p, 2, 0, 0, 50, 50);
    const HWND b1 = child(b, 21, 0, 0, 10, 10);
    struct Visit {
        std::vector<HWND> seen;
        HWND stop_at;
    } v{{}, HWND()};
    const auto cb = [](HWND h, LPARAM l) -> BOOL {
        auto* v = reinterpret_cast<Visit*>(l);
        v->seen.push_back(h);
        // The window is recorded before the comparison, so the one that stops the walk is still in
        // the list. A null stop_at matches no window and lets the walk run to its end.
        return h != v->stop_at;
    };
    EXPECT_TRUE(EnumChildWindows(p, cb, reinterpret_cast<LPARAM>(&v)));
    EXPECT_EQ(v.seen, (std::vector<HWND>{a, a1, a2, b, b1}));
    v = Visit{{}, a2};
    // FALSE from the callback ends the whole walk, not just the branch under a, and
    // EnumChildWindows passes that FALSE on.
    EXPECT_FALSE(EnumChildWindows(p, cb, reinterpret_cast<LPARAM>(&v)));
    EXPECT_EQ(v.seen, (std::vector<HWND>{a, a1, a2}));
    // A window destroyed on the way is skipped, not visited dead.
    const auto destroying = [](HWND h, LPARAM l) -> BOOL {
        auto* v = reinterpret_cast<Visit*>(l);
        v->seen.push_back(h);
        if (h == v->stop_at) {
            // At a1 the next sibling is a2, which dies before the walk reaches it. The walk has to
            // notice this and go on to b, with TRUE as its overall answer.
            DestroyWindow(GetWindow(h, GW_HWNDNEXT));
        }
        return TRUE;
    };
    v = Visit{{}, a1};
    EXPECT_TRUE(EnumChildWindows(p, destroying, reinterpret_cast<LPARAM>(&v)));
    EXPECT_EQ(v.seen, (std::vector<HWND>{a, a1, b, b1}));
    EXPECT_EQ(GetDlgItem(p, 2), b);
    EXPECT_EQ(GetDlgItem(p, 11), HWND()); // only direct children
    EXPECT_EQ(GetDlgCtrlID(b1), 21);
}

TEST_F(Windows, DestructionGoesOwnedFirstThenParentBeforeChildrenWithNcDestroyLast) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND owned = top("o", 0, 0, 50, 50, WS_POPUP | WS_VISIBLE, p);
    const HWND a = child(p, 1, 0, 0, 50, 50);
    const HWND a1 = child(a, 11, 0, 0, 10, 10);
    const HWND b = child(p, 2, 0, 0, 50, 50);
    // Watching starts after the tree is built, so the log holds the destruction alone.
    watch({WM_DESTROY, WM_NCDESTROY});
    bool alive_in_destroy = false;
    recorder().on_message = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg == WM_DESTROY && h == p) {
            // The parent hears WM_DESTROY while its tree is still whole, so a handler may use even
            // grandchildren there. By WM_NCDESTROY the children are gone.
            alive_in_destroy = IsWindow(a1) && IsWindow(p);
        }
        return false;
    };
    EXPECT_TRUE(DestroyWindow(p));
    std::vector<std::pair<HWND, UINT>> got;
    for (const Logged& l : recorder().log) {
        got.emplace_back(l.hwnd, l.msg);
    }
    // The owned window is finished completely before p hears anything. Inside p, WM_DESTROY goes
    // out on the way down and WM_NCDESTROY on the way back up: a, a1, a1, a. The branch of a ends
    // before b starts, and p closes the list.
    const std::vector<std::pair<HWND, UINT>> want = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {p, WM_DESTROY},   {a, WM_DESTROY},
        {a1, WM_DESTROY},    {a1, WM_NCDESTROY},    {a, WM_NCDESTROY}, {b, WM_DESTROY},
        {b, WM_NCDESTROY},   {p, WM_NCDESTROY}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(alive_in_destroy);
    for (HWND h : {p, owned, a, a1, b}) {
        EXPECT_FALSE(IsWindow(h));
    }
    EXPECT_EQ(user_counts().windows, 0u);
}

TEST_F(Windows, AWindowDestroyedInsideItsOwnHandlerIsSurvived) {
    const HWND w = top("w", 0, 0, 100, 100);
    int after = 0;
    recorder().on_message = [&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg == WM_COMMAND) {
            // This call sends WM_DESTROY back into this same handler before it returns, so the
            // nested DestroyWindow below runs while the first is still at work. The second call on
            // the next line comes when the handle is already dead.
            EXPECT_TRUE(DestroyWindow(h));
            EXPECT_FALSE(DestroyWindow(h));
            // Adding 1 tells a call that answered 0 from one that never ran, since the variable
            // starts at 0.
            after = GetWindowTextLength(h) + 1; // a dead handle answers 0
            // The answer set after the window has died must still reach the caller of SendMessage.
            r = 7;
            return true;
        }
        if (msg == WM_DESTROY) {
            EXPECT_FALSE(DestroyWindow(h)); // already on its way
        }
        return false;
    };
    EXPECT_EQ(SendMessage(w, WM_COMMAND, 1, 0), 7);
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(user_counts().windows, 0u);
}

TEST_F(Windows, StaleNullAndForeignHandlesFail) {
    const HWND w = top("w", 10, 10, 100, 100);
    DestroyWindow(w);
    // The handle value of a live brush, dressed up as a window handle. It names an existing object
    // of the wrong kind, so a lookup that checks only whether the value is in use would accept it.
    const HWND brush_as_window = HWND(static_cast<WORD>(GetStockObject(WHITE_BRUSH).value()));
    for (HWND bad : {w, HWND(), brush_as_window, HWND(static_cast<WORD>(0xFFF0))}) {
        // Filled with known values, so that a failed GetWindowRect can be seen to leave the
        // caller's rectangle untouched.
        RECT r{1, 2, 3, 4};
        if (bad) {
            GetWindowRect(bad, &r);
        }
        EXPECT_EQ(r.left, 1);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, HWND_TOP, 0, 0, 5, 5, 0));
        EXPECT_EQ(SendMessage(bad, WM_GETTEXTLENGTH, 0, 0), 0);
        // A null window is left out here because PostMessage to null has a meaning of its own in
        // Windows: it posts to the calling thread.
        if (bad) {
            EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
        }
        EXPECT_EQ(GetWindowLong(bad, GWL_STYLE), 0);
        EXPECT_EQ(GetParent(bad), HWND());
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_FALSE(child(bad, 1, 0, 0, 5, 5));
    }
}

LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
WNDPROC g_previous = nullptr;

// Answers one message itself and hands the rest to the procedure it replaced. g_previous must be
// set before any message other than WM_USER + 1 arrives. CallWindowProc is used because a stored
// procedure value is not always a plain function pointer in Windows.
LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER + 1) {
        return 99;
    }
    return CallWindowProc(g_previous, h, msg, wParam, lParam);
}

TEST_F(Windows, WordsLongsSubclassingAndProperties) {
    const HWND w = top("w", 0, 0, 100, 100);
    const HWND c = child(w, 1234, 0, 0, 10, 10);
    EXPECT_EQ(GetWindowWord(c, GWW_ID), 1234);
    EXPECT_EQ(GetWindowLong(c, GWL_STYLE) & WS_CHILD, WS_CHILD);

    // SetWindowLong answers the value it replaced, which is how the old procedure is obtained.
    // Only c is changed; w keeps the class's own procedure.
    g_previous = reinterpret_cast<WNDPROC>(
        SetWindowLong(c, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Subclass)));
    EXPECT_EQ(g_previous, &RecordingProc);
    EXPECT_EQ(SendMessage(c, WM_USER + 1, 0, 0), 99);
    EXPECT_EQ(SendMessage(c, WM_GETTEXTLENGTH, 0, 0), 0); // passed on to the old procedure
    EXPECT_EQ(GetWindowLong(c, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&Subclass));

    // Extra bytes: words and longs, a pointer surviving the round trip, bounds kept.
    int object = 0;
    // The answer 0 is the previous content, so extra bytes start out zeroed. The long sits at
    // offset 4, clear of the word written at 0 below.
    EXPECT_EQ(SetWindowLong(w, 4, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLong(w, 4), reinterpret_cast<LONG_PTR>(&object));
    SetWindowWord(w, 0, 0xBEEF);
    EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
    SetWindowWord(w, 4, 0x1111); // overwriting half of the long loses the pointer
    EXPECT_NE(GetWindowLong(w, 4), reinterpret_cast<LONG_PTR>(&object));
    // A write that does not fit is refused with 0. The word at 14 covers byte 15, so reading 0
    // there shows that no part of the refused write landed.
    EXPECT_EQ(SetWindowWord(w, 15, 1), 0);
    EXPECT_EQ(GetWindowLong(w, 13), 0);
    EXPECT_EQ(GetWindowWord(w, 14), 0);

    // The three spellings "Owner", "OWNER" and "owner" reach the same property: names are compared
    // without regard to case. RemoveProp answers the handle it took out, and the lookup after it
    // finds nothing.
    EXPECT_TRUE(SetProp(w, "Owner", HANDLE(static_cast<WORD>(77))));
    EXPECT_EQ(GetProp(w, "OWNER").value(), 77);
    EXPECT_EQ(RemoveProp(w, "owner").value(), 77);
    EXPECT_FALSE(GetProp(w, "owner"));

    char name[16];
    EXPECT_EQ(GetClassName(c, name, sizeof name), 3);
    EXPECT_STREQ(name, "Rec");
    EXPECT_FALSE(UnregisterClass("Rec", HINSTANCE())); // windows of it exist
}

TEST_F(Windows, FocusMessagesNameEachOtherAndSetFocusAnswersThePrevious) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND a = child(p, 1, 0, 0, 50, 50);
    const HWND b = child(p, 2, 60, 0, 50, 50);
    EXPECT_EQ(GetActiveWindow(), p);
    EXPECT_EQ(GetFocus(), p);
    // The focus is placed on a before watching starts, so the log holds only the step from a to b.
    SetFocus(a);
    watch({WM_SETFOCUS, WM_KILLFOCUS});
    EXPECT_EQ(SetFocus(b), a);
    ASSERT_EQ(recorder().log.size(), 2u);
    EXPECT_EQ(recorder().log[0].hwnd, a);
    EXPECT_EQ(recorder().log[0].msg, WM_KILLFOCUS);
    // Each message names the other side: the loser is told who gains the focus, the winner who had
    // it. The loser hears first.
    EXPECT_EQ(recorder().log[0].wParam, b.value());
    EXPECT_EQ(recorder().log[1].hwnd, b);
    EXPECT_EQ(recorder().log[1].msg, WM_SETFOCUS);
    EXPECT_EQ(recorder().log[1].wParam, a.value());
    // Hiding or destroying the focus moves it to the parent.
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetFocus(), p);
    SetFocus(a);
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), p);
}

TEST_F(Windows, ActivationMessagesAndActivationPassingToTheOwner) {
    const HWND a = top("a", 0, 0, 200, 200);
    const HWND ac = child(a, 1, 0, 0, 50, 50);
    SetFocus(ac);
    // Created without WS_VISIBLE, b does not take activation yet. That leaves a active and its
    // child focused until ShowWindow, where the watched messages begin.
    const HWND b = top("b", 50, 50, 200, 200, WS_POPUP | WS_CAPTION, a);
    watch({WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
    ShowWindow(b, SW_SHOW);
    std::vector<std::pair<HWND, UINT>> got;
    for (const Logged& l : recorder().log) {
        got.emplace_back(l.hwnd, l.msg);
    }
    // The old window is told of its loss before the new one is told anything, and the focus moves
    // only after both. The focus leaves ac, the child that held it, not a itself.
    const std::vector<std::pair<HWND, UINT>> want = {{a, WM_NCACTIVATE}, {a, WM_ACTIVATE},
                                                     {b, WM_NCACTIVATE}, {b, WM_ACTIVATE},
                                                     {ac, WM_KILLFOCUS}, {b, WM_SETFOCUS}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(recorder().log[1].wParam, WA_INACTIVE);
    // WM_ACTIVATE carries the other window in the low word of lParam: b for the one going
    // inactive, a for the one becoming active.
    EXPECT_EQ(LOWORD(recorder().log[1].lParam), b.value());
    EXPECT_EQ(recorder().log[3].wParam, WA_ACTIVE);
    EXPECT_EQ(LOWORD(recorder().log[3].lParam), a.value());
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetTopWindow(HWND()), b);

    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a);
    // Activation falls back to the owner, and the focus goes to a itself, not to ac which held it
    // before b appeared.
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Windows, EnableWindowSendsWmEnableAndAnswersThePreviousState) {
    const HWND p = top("p", 0, 0, 100, 100);
    const HWND c = child(p, 1, 0, 0, 10, 10);
    SetFocus(c);
    watch({WM_ENABLE});
    // The answer is whether the window was disabled before the call: FALSE the first time, TRUE
    // the second. Three calls yield only two messages, since disabling a disabled window changes
    // nothing and sends no WM_ENABLE.
    EXPECT_FALSE(EnableWindow(c, FALSE));
    EXPECT_TRUE(EnableWindow(c, FALSE));
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_EQ(GetFocus(), HWND()); // a disabled window loses the focus
    EXPECT_TRUE(EnableWindow(c, TRUE));
    ASSERT_EQ(recorder().log.size(), 2u);
    EXPECT_EQ(recorder().log[0].wParam, FALSE);
    EXPECT_EQ(recorder().log[1].wParam, TRUE);
}

TEST_F(Windows, MoveAndSizeMessagesCarryTheClientGeometry) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND c = child(p, 1, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE | WS_BORDER);
    watch({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE});
    EXPECT_TRUE(MoveWindow(c, 20, 30, 40, 50, TRUE));
    EXPECT_EQ(recorder().messages(),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    // The messages speak of the client area, not the window. The border of 1 moves the origin from
    // (20, 30) to (21, 31), and takes 2 off each dimension, 40 by 50 becoming 38 by 48.
    EXPECT_EQ(recorder().log[2].lParam, MAKELPARAM(21, 31));
    EXPECT_EQ(recorder().log[3].lParam, MAKELPARAM(38, 48));
    clear_log();
    // With all three flags set nothing changes, so neither WM_MOVE nor WM_SIZE may be sent. The
    // two position messages are not checked here.
    SetWindowPos(c, HWND(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(recorder().of(WM_MOVE).size(), 0u);
    EXPECT_EQ(recorder().of(WM_SIZE).size(), 0u);
}

TEST_F(Windows, FindingReparentingAndEnumeratingTopLevelWindows) {
    const HWND a = top("Alpha", 0, 0, 100, 100);
    const HWND b = top("Beta", 0, 0, 100, 100, WS_POPUP);
    // Class and title are both matched without regard to case. A null for either one matches
    // anything.
    EXPECT_EQ(FindWindow("rec", "alpha"), a);
    EXPECT_EQ(FindWindow(nullptr, "Beta"), b);
    EXPECT_EQ(FindWindow("Rec", nullptr), b); // the topmost of the class
    EXPECT_EQ(FindWindow("Other", nullptr), HWND());
    std::vector<HWND> seen;
    EnumWindows(
        [](HWND h, LPARAM l) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{b, a}));

    const HWND c = child(a, 3, 5, 5, 10, 10);
    // SetParent answers the old parent. The child keeps its id, so GetDlgItem finds it under b and
    // no longer under a.
    EXPECT_EQ(SetParent(c, b), a);
    EXPECT_EQ(GetParent(c), b);
    EXPECT_TRUE(IsChild(b, c));
    EXPECT_FALSE(IsChild(a, c));
    EXPECT_EQ(GetDlgItem(b, 3), c);
    EXPECT_EQ(GetDlgItem(a, 3), HWND());
    EXPECT_EQ(SetParent(b, c), HWND()); // not into its own child
    // Ids are kept by id: changing one moves it in the index.
    SetWindowWord(c, GWW_ID, 9);
    EXPECT_EQ(GetDlgItem(b, 9), c);
    EXPECT_EQ(GetDlgItem(b, 3), HWND());
}

TEST_F(Windows, GetDlgItemFindsTheTopmostChildOfAnIdWhateverCameAndWent) {
    const HWND p = top("p", 0, 0, 100, 100);
    std::vector<HWND> kids;
    for (int i = 0; i < 300; ++i) {
        // Ids repeat on purpose: 300 children over 70 ids gives five children for ids 0 to 19 and
        // four for the others. GetDlgItem then has to choose the topmost of several.
        kids.push_back(child(p, i % 70, 0, 0, 5, 5));
    }
    // Works out the right answer by a plain walk from the top and compares GetDlgItem with it. The
    // range runs to 71, so ids that no child has are tried too and must give null. A failed ASSERT
    // leaves only this lambda; the test goes on.
    const auto check = [&] {
        for (int id = 0; id < 72; ++id) {
            HWND want;
            for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
                if (GetDlgCtrlID(h) == id) {
                    want = h;
                    break;
                }
            }
            ASSERT_EQ(GetDlgItem(p, id), want) << id;
        }
    };
    check();
    for (int i = 0; i < 300; i += 3) {
        DestroyWindow(kids[static_cast<std::size_t>(i)]);
    }
    check();
    // Raising a child can change which holder of its id is topmost. Some of these handles are
    // already dead from the loop above, so the results of the calls are not checked.
    for (int i = 1; i < 300; i += 7) {
        SetWindowPos(kids[static_cast<std::size_t>(i)], HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE);
    }
    for (int i = 2; i < 300; i += 5) {
        // The new ids run from 1 to 71, so children change groups and an unused id comes into use:
        // child 212 gets 212 % 71 + 1 = 71.
        SetWindowWord(kids[static_cast<std::size_t>(i)], GWW_ID, static_cast<WORD>(i % 71 + 1));
    }
    check();
    for (int i = 0; i < 300; ++i) {
        // Now each child is gone, whether it died here or earlier, and the last check expects null
        // for every id.
        DestroyWindow(kids[static_cast<std::size_t>(i)]);
    }
    check();
}

TEST_F(Windows, HitTestsFindTheTopmostVisibleChildWhateverWasShownHiddenOrMoved) {
    const HWND p = top("p", 0, 0, 200, 200);
    const HWND other = top("other", 300, 0, 200, 200);
    std::vector<HWND> kids;
    for (int i = 0; i < 60; ++i) {
        // Every third child, starting with 0, is visible. They share one rectangle, so the Z-order
        // and visibility alone decide which is hit.
        kids.push_back(child(p, i, 0, 0, 50, 50, i % 3 ? WS_CHILD : WS_CHILD | WS_VISIBLE));
    }
    POINT at{10, 10};
    ClientToScreen(p, &at);
    // The expected window is the first visible child from the top, or p itself when none is
    // visible. The window named other starts at x 300 and never covers the point.
    const auto check = [&] {
        HWND want = p;
        for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
            if (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE) {
                want = h;
                break;
            }
        }
        ASSERT_EQ(WindowFromPoint(at), want);
    };
    check();
    for (std::size_t i = 0; i < kids.size(); i += 4) {
        ShowWindow(kids[i], SW_SHOWNA);
    }
    check();
    for (std::size_t i = 0; i < kids.size(); i += 5) {
        ShowWindow(kids[i], SW_HIDE);
    }
    check();
    for (std::size_t i = 1; i < kids.size(); i += 6) {
        // Flips the visible bit straight in the style, without ShowWindow. The hit test has to
        // follow this path as well.
        SetWindowLong(kids[i], GWL_STYLE,
                      static_cast<LONG>(GetWindowLong(kids[i], GWL_STYLE) ^ WS_VISIBLE));
    }
    check();
    for (std::size_t i = 2; i < kids.size(); i += 7) {
        SetWindowPos(kids[i], i % 2 ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    check();
    for (std::size_t i = 0; i < kids.size(); i += 2) {
        // Takes the even children away to the other window, leaving only odd ones to be hit under
        // p.
        SetParent(kids[i], other);
    }
    check();
    for (std::size_t i = 1; i < kids.size(); i += 2) {
        DestroyWindow(kids[i]);
        // Checking after each single destruction catches a hit on the window that has just died.
        // By the end no child is left and the answer is p.
        check();
    }
}

TEST_F(Windows, SystemColoursCanBeChangedAndReachEveryTopLevelWindow) {
    const HWND w = top("w", 0, 0, 100, 100);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    watch({WM_SYSCOLORCHANGE});
    const int which[] = {COLOR_BTNFACE};
    const COLORREF to[] = {RGB(1, 2, 3)};
    // Indices and colours are parallel arrays, read up to the count of 1. The single message
    // logged below goes to w.
    SetSysColors(1, which, to);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    ASSERT_EQ(recorder().log.size(), 1u);
    EXPECT_EQ(recorder().log[0].hwnd, w);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE)); // everything repaints
}

TEST_F(Windows, MinimiseMaximiseAndRestore) {
    const HWND w = top("w", 30, 40, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetClientRect(w, &r);
    // The client area is as wide as the screen although the window has a sizing frame, so the
    // frame of a maximised window lies beyond the screen's edges.
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    ShowWindow(w, SW_RESTORE); // the icon opens maximised, as it was
    EXPECT_FALSE(IsIconic(w));
    EXPECT_TRUE(IsZoomed(w));
    // Restoring now leaves the maximised state for the original rectangle: left 30, bottom 40 +
    // 150 = 190. Two restores are needed, one for each state entered.
    ShowWindow(w, SW_RESTORE);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.bottom, 190);
    EXPECT_FALSE(IsZoomed(w));
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_SHOWNORMAL);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 30);
}

TEST_F(Windows, CloseWindowMinimisesOpenIconRestoresArrangeLinesIconsUp) {
    const HWND a = top("a", 10, 10, 200, 150);
    const HWND b = top("b", 50, 50, 200, 150);
    const HWND c = top("c", 90, 90, 200, 150);
    pump();
    EXPECT_FALSE(OpenIcon(a)) << "not minimised";
    for (HWND w : {a, b, c}) {
        EXPECT_TRUE(CloseWindow(w));
        EXPECT_TRUE(IsIconic(w));
    }
    const auto place = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return std::pair{r.left, r.top};
    };
    const auto [ax, ay] = place(a);
    const auto [bx, by] = place(b);
    const auto [cx, cy] = place(c);
    // Icons take places from left to right in the order the windows were minimised, on one row.
    EXPECT_LT(ax, bx);
    EXPECT_LT(bx, cx);
    EXPECT_EQ(ay, cy);

    // b opens as it was, and leaves a gap among the icons.
    EXPECT_TRUE(OpenIcon(b));
    EXPECT_FALSE(IsIconic(b));
    RECT r;
    GetWindowRect(b, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{50, 50, 250, 200}));
    // Opening b does not close the gap: c keeps its place until the icons are arranged.
    EXPECT_EQ(place(c).first, cx);
    // Arranging closes it, keeping their order; the answer is a row's height.
    EXPECT_EQ(ArrangeIconicWindows(GetDesktopWindow()),
              UINT(GetSystemMetrics(SM_CYICONSPACING)));
    EXPECT_EQ(place(a), (std::pair{ax, ay}));
    // c moves up into the place b had, while b, now open, is neither moved nor counted.
    EXPECT_EQ(place(c), (std::pair{bx, by}));
    EXPECT_EQ(place(b), (std::pair{50, 50})) << "open windows stay";

    // Icons among a parent's children line up along its own bottom.
    const HWND p = top("p", 0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    const HWND kid = child(p, 1, 100, 20, 80, 60, WS_CHILD | WS_VISIBLE | WS_CAPTION);
    EXPECT_EQ(ArrangeIconicWindows(p), 0u) << "no icons";
    CloseWindow(kid);
    // Pulls the icon away from its slot, so that the arranging below has something to put right.
    SetWindowPos(kid, HWND(), 150, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_NE(ArrangeIconicWindows(p), 0u);
    RECT k;
    GetWindowRect(kid, &k);
    // p has no frame and sits at the screen's origin, so its bottom is 300 in both systems. The
    // icon's top lies 8 below the top of a cell one vertical spacing high, and its own height
    // leads to the bottom edge.
    EXPECT_EQ(k.bottom, 300 - GetSystemMetrics(SM_CYICONSPACING) + 8 + GetSystemMetrics(SM_CYICON));
    EXPECT_LT(k.left, GetSystemMetrics(SM_CXICONSPACING));

    EXPECT_FALSE(CloseWindow(HWND()));
    EXPECT_FALSE(OpenIcon(HWND()));
    EXPECT_EQ(ArrangeIconicWindows(HWND()), 0u);
}

TEST_F(Windows, LastActivePopupAndOwnedPopupsShownAndHidden) {
    const HWND owner = top("owner", 0, 0, 300, 200);
    const HWND p1 = top("p1", 20, 20, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE, owner);
    // Owned by p1, not by owner, which makes a chain of two. The checks below use it to tell
    // direct ownership from ownership through another popup.
    const HWND p2 = top("p2", 40, 40, 100, 80, WS_POPUP | WS_CAPTION | WS_VISIBLE, p1);
    const HWND hidden = top("hidden", 60, 60, 100, 80, WS_POPUP | WS_CAPTION, owner);
    const HWND other = top("other", 200, 100, 100, 80);
    pump();
    SetActiveWindow(owner);
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    SetActiveWindow(p2);
    SetActiveWindow(other);
    // The owner remembers p2 even though an unrelated window has become active since.
    EXPECT_EQ(GetLastActivePopup(owner), p2) << "owned through p1";
    EXPECT_EQ(GetLastActivePopup(p1), p1) << "kept by the top owner only";
    EXPECT_EQ(GetLastActivePopup(other), other);
    SetActiveWindow(p1);
    EXPECT_EQ(GetLastActivePopup(owner), p1);
    EXPECT_EQ(GetLastActivePopup(HWND()), HWND());

    // Hidden, then shown: only the popups it hid, not the one hidden before.
    EXPECT_TRUE(ShowOwnedPopups(owner, FALSE));
    EXPECT_FALSE(IsWindowVisible(p1));
    // Only popups owned directly are hidden; the call does not follow the chain down to p2.
    EXPECT_TRUE(IsWindowVisible(p2)) << "owned by p1, not by the owner";
    EXPECT_TRUE(IsWindowVisible(other));
    EXPECT_TRUE(ShowOwnedPopups(owner, TRUE));
    EXPECT_TRUE(IsWindowVisible(p1));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(ShowOwnedPopups(owner, TRUE));
    EXPECT_FALSE(IsWindowVisible(hidden)) << "showing twice shows nothing more";

    DestroyWindow(p1); // p2 goes with it
    // The remembered popup has been destroyed, so the owner answers itself again.
    EXPECT_EQ(GetLastActivePopup(owner), owner);
    EXPECT_FALSE(ShowOwnedPopups(HWND(), TRUE));
}

// A moved window's rectangle and place among its siblings, and the messages
// the moves sent, by child number: what SetWindowPos calls in order leave,
// and what one deferred list of the same moves must leave as well.
struct Moves {
    std::vector<RECT> rects;
    // Numbers are positions in the list of children, starting at 0, and not control ids, which
    // start at 1. Handles are not stored because the two runs create different windows.
    std::vector<int> order;
    std::vector<std::pair<int, UINT>> messages;
    bool visible_b = false;
    bool operator==(const Moves& o) const {
        auto same = [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; };
        // Giving both ends of both ranges makes lists of different length unequal rather than
        // reading past the shorter one.
        return std::equal(rects.begin(), rects.end(), o.rects.begin(), o.rects.end(), same) &&
               order == o.order && messages == o.messages && visible_b == o.visible_b;
    }
};

TEST_F(Windows, DeferredPositionsEqualTheSetWindowPosCallsInOrder) {
    auto run = [this](bool deferred) {
        // Each run starts from a freshly set up fixture, so nothing left by the first can affect
        // the second.
        TearDown();
        SetUp();
        const HWND p = top("p", 0, 0, 300, 300);
        const std::vector<HWND> kids{child(p, 1, 0, 0, 10, 10), child(p, 2, 20, 0, 10, 10),
                                     child(p, 3, 40, 0, 10, 10)};
        watch({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE, WM_SHOWWINDOW});
        struct Move {
            int kid;
            HWND after;
            int x, y, cx, cy;
            UINT flags;
        };
        const Move moves[] = {
            {2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE},
            {0, HWND(), 5, 6, 30, 40, SWP_NOZORDER},
            {1, kids[0], 50, 60, 0, 0, SWP_NOSIZE | SWP_HIDEWINDOW},
        };
        // Room for one is asked for and three moves follow, so the list has to grow. The direct
        // run leaves its list empty, and ending an empty list must succeed too.
        HDWP list = BeginDeferWindowPos(1);
        for (const Move& m : moves) {
            const HWND w = kids[static_cast<std::size_t>(m.kid)];
            if (deferred) {
                // The handle is taken anew from each call, since DeferWindowPos may answer a
                // different one when the list grows.
                list = DeferWindowPos(list, w, m.after, m.x, m.y, m.cx, m.cy, m.flags);
                EXPECT_TRUE(list);
            } else {
                EXPECT_TRUE(SetWindowPos(w, m.after, m.x, m.y, m.cx, m.cy, m.flags));
            }
        }
        if (deferred) {
            // Nothing moves before the list ends.
            EXPECT_TRUE(recorder().log.empty());
        }
        EXPECT_TRUE(EndDeferWindowPos(list));
        Moves out;
        auto number = [&](HWND h) {
            // A window that is not one of the children would get the number 3, one past the last.
            return static_cast<int>(std::find(kids.begin(), kids.end(), h) - kids.begin());
        };
        for (HWND k : kids) {
            RECT r;
            GetWindowRect(k, &r);
            out.rects.push_back(r);
        }
        for (HWND h : siblings_of(p))
            out.order.push_back(number(h));
        for (const Logged& l : recorder().log)
            out.messages.emplace_back(number(l.hwnd), l.msg);
        out.visible_b = IsWindowVisible(kids[1]) != 0;
        return out;
    };
    const Moves direct = run(false);
    // From 0, 1, 2 the first move puts 2 on top, the second leaves the order alone, and the third
    // places 1 after 0, where it already is.
    EXPECT_EQ(direct.order, (std::vector<int>{2, 0, 1}));
    EXPECT_FALSE(direct.visible_b);
    EXPECT_EQ(run(true), direct);
}

TEST_F(Windows, ADeferredWindowGivenTwiceTakesTheLaterValues) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND a = child(p, 1, 0, 0, 10, 10);
    const HWND b = child(p, 2, 0, 0, 10, 10);
    HDWP list = BeginDeferWindowPos(2);
    list = DeferWindowPos(list, a, HWND(), 10, 20, 30, 40, SWP_NOZORDER);
    // The two entries are merged part by part. The position (10, 20) survives from the first
    // because this one has SWP_NOMOVE, the size becomes 50 by 60, and the order comes from here,
    // since the first had SWP_NOZORDER.
    list = DeferWindowPos(list, a, HWND_BOTTOM, 0, 0, 50, 60, SWP_NOMOVE);
    watch({WM_WINDOWPOSCHANGED});
    EXPECT_TRUE(EndDeferWindowPos(list));
    RECT r;
    GetWindowRect(a, &r);
    // GetWindowRect answers in screen coordinates, so p's client origin is subtracted to compare
    // with the values given.
    POINT origin{0, 0};
    ClientToScreen(p, &origin);
    EXPECT_EQ(r.left - origin.x, 10);
    EXPECT_EQ(r.top - origin.y, 20);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 60);
    EXPECT_EQ(siblings_of(p), (std::vector<HWND>{b, a}));
    // One message shows that the window was moved once with the merged values, not twice in turn.
    EXPECT_EQ(recorder().of(WM_WINDOWPOSCHANGED).size(), 1u);
}

TEST_F(Windows, DeferredListsRefuseBadHandlesAndMixedParents) {
    const HWND p = top("p", 0, 0, 300, 300);
    const HWND q = top("q", 0, 0, 300, 300);
    const HWND a = child(p, 1, 0, 0, 10, 10);
    const HWND other = child(q, 1, 0, 0, 10, 10);
    EXPECT_FALSE(BeginDeferWindowPos(-1));
    EXPECT_FALSE(DeferWindowPos(HDWP(), a, HWND(), 1, 1, 1, 1, SWP_NOZORDER));
    EXPECT_FALSE(EndDeferWindowPos(HDWP()));
    // A global block is not a list.
    const HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 16);
    EXPECT_FALSE(DeferWindowPos(HDWP(static_cast<WORD>(mem)), a, HWND(), 1, 1, 1, 1, 0));
    EXPECT_FALSE(EndDeferWindowPos(HDWP(static_cast<WORD>(mem))));
    GlobalFree(mem);

    struct Case {
        const char* what;
        HWND second;
    };
    const Case cases[] = {{"no window", HWND()},
                          {"a stale window", HWND(static_cast<WORD>(0x7FF0))},
                          {"the desktop", GetDesktopWindow()},
                          {"another parent's child", other}};
    for (const Case& k : cases) {
        HDWP list = BeginDeferWindowPos(2);
        ASSERT_TRUE(list) << k.what;
        EXPECT_EQ(DeferWindowPos(list, a, HWND(), 7, 7, 7, 7, SWP_NOZORDER), list) << k.what;
        // The good entry for a is already in the list when the second is refused, so a failure at
        // this point has to throw away accepted work as well. The size of a, still 10 and not 7,
        // proves it.
        EXPECT_FALSE(DeferWindowPos(list, k.second, HWND(), 1, 1, 1, 1, SWP_NOZORDER)) << k.what;
        // The failed list is gone: nothing of it is applied.
        EXPECT_FALSE(EndDeferWindowPos(list)) << k.what;
        RECT r;
        GetClientRect(a, &r);
        EXPECT_EQ(r.right, 10) << k.what;
    }
    // A list whose window went away before it ended moves the others.
    const HWND b = child(p, 2, 0, 0, 10, 10);
    HDWP list = BeginDeferWindowPos(0);
    list = DeferWindowPos(list, b, HWND(), 0, 0, 20, 20, SWP_NOZORDER | SWP_NOMOVE);
    list = DeferWindowPos(list, a, HWND(), 0, 0, 30, 30, SWP_NOZORDER | SWP_NOMOVE);
    DestroyWindow(b);
    // The answer is FALSE because one window was gone, yet a has still taken its new width of 30.
    // Ending the list uses it up either way, so a second end fails.
    EXPECT_FALSE(EndDeferWindowPos(list));
    RECT r;
    GetClientRect(a, &r);
    EXPECT_EQ(r.right, 30);
    EXPECT_FALSE(EndDeferWindowPos(list));
}

struct PropSeen {
    std::vector<std::pair<std::string, WORD>> props; // name ("#n" for an atom) and handle
    // The count of properties seen is never negative, so -1 means no stop.
    int stop_after = -1;                             // answer FALSE at this one
    HWND remove_from;                                // remove each property as it is given
};
// The callback of EnumProps has no parameter for the caller's data, so it works through this
// global. The test resets it before each scenario that inspects what was seen.
PropSeen g_props;

BOOL CALLBACK SeeProp(HWND hwnd, LPCSTR name, HANDLE data) {
    // An atom arrives as a small number in the pointer and must not be read as a string. The name
    // is copied before RemoveProp below may make the pointer invalid.
    g_props.props.emplace_back(IS_INTRESOURCE(name)
                                   ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                   : std::string(name),
                               static_cast<WORD>(data));
    if (g_props.remove_from) {
        RemoveProp(hwnd, name);
    }
    // Any value but FALSE continues. An odd one such as 7 shows that EnumProps passes on the
    // callback's last answer rather than a plain TRUE.
    return static_cast<int>(g_props.props.size()) == g_props.stop_after ? FALSE : 7;
}

TEST_F(Windows, EnumPropsGivesEachPropertyNewestFirstUntilTheCallbackStops) {
    const HWND w = top("w", 0, 0, 100, 100);
    g_props = PropSeen{};
    // Without properties the callback is never called, and -1 says so, distinct from a callback
    // that answered FALSE.
    EXPECT_EQ(EnumProps(w, SeeProp), -1);
    SetProp(w, "First", HANDLE(static_cast<WORD>(1)));
    SetProp(w, MAKEINTATOM(42), HANDLE(static_cast<WORD>(2)));
    SetProp(w, "Third", HANDLE(static_cast<WORD>(3)));
    SetProp(w, "FIRST", HANDLE(static_cast<WORD>(4))); // the same property, as first named
    EXPECT_EQ(EnumProps(w, SeeProp), 7);
    using Seen = std::vector<std::pair<std::string, WORD>>;
    // Setting "FIRST" replaced the handle 1 by 4 in the existing entry. It kept its first spelling
    // and its place as the oldest, so it comes last.
    EXPECT_EQ(g_props.props, (Seen{{"Third", 3}, {"#42", 2}, {"First", 4}}));

    g_props = PropSeen{};
    g_props.stop_after = 2;
    EXPECT_EQ(EnumProps(w, SeeProp), FALSE);
    EXPECT_EQ(g_props.props.size(), 2u);

    g_props = PropSeen{};
    // Removing each property while it is being given must not make the walk skip or repeat one:
    // three are still seen, and a later walk finds none.
    g_props.remove_from = w;
    EXPECT_EQ(EnumProps(w, SeeProp), 7);
    EXPECT_EQ(g_props.props.size(), 3u);
    EXPECT_FALSE(GetProp(w, "Third"));
    EXPECT_EQ(EnumProps(w, SeeProp), -1);
    EXPECT_EQ(EnumProps(HWND(static_cast<WORD>(0x7FF0)), SeeProp), -1);
}

} // namespace
} // namespace corvane::user::test
