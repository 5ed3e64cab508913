// The paint cycle: coalesced invalidation, erasing, children after parents,
// uncovered areas, clipping, and the pixels of frames and captions.
#include "corvane/gdi/state.h"
#include "corvane/gdi/surface.h"
#include "corvane/user/draw_scope.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using Paint = UserTest;

// Reads the screen surface itself, in screen coordinates, so a test sees what was really drawn,
// whichever window drew it. Results compare with those of color(), which are in the same pixel
// format.
std::uint32_t px(int x, int y) {
    return gdi::screen().pixel(x, y);
}

// System colours are COLORREF values; they must be converted to the surface's format before they
// can be compared with px().
std::uint32_t color(int index) {
    return gdi::pixel_from_colorref(GetSysColor(index));
}

struct PaintLog {
    HWND hwnd;
    RECT rc;
    BOOL erase;
};

// Records each WM_PAINT's rectangle and erase flag, then paints normally.
std::vector<PaintLog>& paints() {
    // One list shared by the handler and the tests. It lasts for the whole program, so
    // record_paints has to empty it or a test would find the paints of an earlier one.
    static std::vector<PaintLog> p;
    return p;
}

// Replaces the recorder's handler, so call it after the first pump if the paint that comes with
// showing the windows should not count. BeginPaint validates the window; a handler that skipped it
// would be sent WM_PAINT again and again.
void record_paints() {
    paints().clear();
    recorder().on_message = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != WM_PAINT) {
            return false;
        }
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        paints().push_back(PaintLog{h, ps.rcPaint, ps.fErase});
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
}

TEST_F(Paint, SeveralInvalidationsMakeOneWmPaintForTheirUnion) {
    const HWND w = top("w", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    pump();
    record_paints();
    watch({WM_ERASEBKGND});
    // Their union is (10, 10) to (60, 70), which is what the single WM_PAINT reports. Adding the
    // first one twice changes nothing.
    const RECT a{10, 10, 20, 20}, b{50, 40, 60, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &a, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 10);
    EXPECT_EQ(u.bottom, 70);
    pump();
    ASSERT_EQ(paints().size(), 1u);
    EXPECT_EQ(paints()[0].rc.left, 10);
    EXPECT_EQ(paints()[0].rc.top, 10);
    EXPECT_EQ(paints()[0].rc.right, 60);
    EXPECT_EQ(paints()[0].rc.bottom, 70);
    EXPECT_TRUE(recorder().log.empty()); // no erase was asked for
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));

    InvalidateRect(w, &a, FALSE);
    // The erase request sticks to the pending area: one TRUE among several calls is enough to have
    // the background erased once, for everything that is pending.
    InvalidateRect(w, &b, TRUE); // one erase request is enough
    pump();
    EXPECT_EQ(recorder().of(WM_ERASEBKGND).size(), 1u);
    ASSERT_EQ(paints().size(), 2u);
    EXPECT_FALSE(paints()[1].erase); // erased by the class brush

    ValidateRect(w, nullptr);
    // Validating drops the pending area and the erase request with it, so the pump below finds
    // nothing to do and the count stays at 2.
    InvalidateRect(w, nullptr, TRUE);
    ValidateRect(w, nullptr);
    pump();
    EXPECT_EQ(paints().size(), 2u);
}

TEST_F(Paint, InvalidateRgnAndValidateRgnAddAndTakeAwayTheRegionsPixelsOnly) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    pump();
    // Each WM_PAINT paints black wherever BeginPaint lets it.
    recorder().on_message = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT& r) {
        if (msg != WM_PAINT) {
            return false;
        }
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(h, &ps);
        const RECT all{0, 0, 100, 100};
        FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        EndPaint(h, &ps);
        r = 0;
        return true;
    };
    watch({WM_ERASEBKGND});
    // An L: a bar along the top and a leg down the left, of which ValidateRgn
    // takes the foot away again.
    const HRGN ell = CreateRectRgn(10, 10, 30, 20);
    const HRGN leg = CreateRectRgn(10, 20, 20, 40);
    const HRGN foot = CreateRectRgn(10, 30, 20, 40);
    // The bar covers y 10 to 20 and the leg y 20 to 40, so the bounds end at 40. Taking away the
    // foot, y 30 to 40, brings them to (10, 10, 30, 30).
    CombineRgn(ell, ell, leg, RGN_OR);
    InvalidateRgn(w, ell, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.bottom, 40);
    ValidateRgn(w, foot);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}),
              (std::vector<int>{10, 10, 30, 30}));
    pump();
    EXPECT_EQ(recorder().of(WM_ERASEBKGND).size(), 1u);
    // Right and bottom edges are exclusive, so (29, 19) is the bar's last pixel and (19, 29) the
    // last one left of the leg, while (30, 10) is just outside. The handler fills the full client
    // area, so only the clipping keeps the other points unpainted.
    EXPECT_EQ(px(10, 10), 0u);
    EXPECT_EQ(px(29, 19), 0u);
    EXPECT_EQ(px(19, 29), 0u);
    EXPECT_EQ(px(25, 25), color(COLOR_WINDOW)); // inside the bounds, outside the L
    EXPECT_EQ(px(15, 35), color(COLOR_WINDOW)); // the foot, validated
    EXPECT_EQ(px(30, 10), color(COLOR_WINDOW));

    // A null region is the whole client area; a deleted one is nothing at all.
    InvalidateRgn(w, HRGN(), FALSE);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 100);
    ValidateRgn(w, HRGN());
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    DeleteObject(leg);
    InvalidateRgn(w, leg, TRUE);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    // With an area pending again, validating by the deleted region must not be taken for the null
    // region, which would clear everything. Only the live region on the next lines takes the area
    // away.
    InvalidateRgn(w, ell, FALSE);
    ValidateRgn(w, leg);
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    ValidateRgn(w, ell);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    DeleteObject(ell);
    DeleteObject(foot);
}

TEST_F(Paint, PaintingComesWhenTheQueueHoldsNothingElseParentsFirst) {
    const HWND p = top("p", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    const HWND c = child(p, 1, 10, 10, 50, 50);
    pump();
    record_paints();
    watch({WM_USER, WM_PAINT});
    // Everything is asked for in the reverse of the expected order: the child before the parent,
    // and the posted message last. The log must show the message, then the parent, then the child.
    InvalidateRect(c, nullptr, TRUE);
    InvalidateRect(p, nullptr, TRUE);
    PostMessage(p, WM_USER, 0, 0);
    pump();
    ASSERT_EQ(recorder().log.size(), 3u);
    EXPECT_EQ(recorder().log[0].msg, static_cast<UINT>(WM_USER));
    EXPECT_EQ(recorder().log[1].hwnd, p);
    EXPECT_EQ(recorder().log[2].hwnd, c);
}

TEST_F(Paint, AChildPaintedOverByItsParentRepaintsUnlessTheParentClipsChildren) {
    // Two rounds with the same windows, first without and then with WS_CLIPCHILDREN on the parent.
    // Nothing else differs, so the child's extra paint can come only from the style.
    for (DWORD clip : {0ul, static_cast<unsigned long>(WS_CLIPCHILDREN)}) {
        const HWND p = top("p", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE | clip);
        const HWND c = child(p, 1, 10, 10, 50, 50);
        pump();
        record_paints();
        const RECT r{0, 0, 30, 30};
        InvalidateRect(p, &r, TRUE);
        pump();
        std::vector<HWND> painted;
        for (const PaintLog& l : paints()) {
            painted.push_back(l.hwnd);
        }
        if (clip) {
            EXPECT_EQ(painted, (std::vector<HWND>{p}));
        } else {
            EXPECT_EQ(painted, (std::vector<HWND>{p, c}));
            // The parent repaints up to x 30 and the child begins at x 10, so the parent drew over
            // 20 columns of it: 0 to 20 in the child's own coordinates.
            EXPECT_EQ(paints()[1].rc.right, 20); // only what the parent covered
        }
        DestroyWindow(p);
    }
}

TEST_F(Paint, WhatAMovedOrHiddenWindowUncoversIsRepainted) {
    const HWND below = top("below", 0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    const HWND above = top("above", 50, 50, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    pump();
    EXPECT_EQ(px(60, 60), color(COLOR_WINDOW));
    EXPECT_EQ(px(50, 50), color(COLOR_WINDOWFRAME));
    record_paints();
    MoveWindow(above, 400, 50, 100, 100, TRUE);
    pump();
    bool below_painted = false;
    for (const PaintLog& l : paints()) {
        // Other windows may paint as well after the move, so the loop looks only for the one
        // below. Its rectangle must be the place the other window left, x 50 to 150, and not its
        // entire area.
        if (l.hwnd == below) {
            below_painted = true;
            EXPECT_EQ(l.rc.left, 50);
            EXPECT_EQ(l.rc.right, 150);
        }
    }
    EXPECT_TRUE(below_painted);
    EXPECT_EQ(px(50, 50), color(COLOR_WINDOW));
    EXPECT_EQ(px(400, 50), color(COLOR_WINDOWFRAME));
    // The desktop repaints what nothing covers any more.
    ShowWindow(above, SW_HIDE);
    pump();
    EXPECT_EQ(px(450, 100), color(COLOR_BACKGROUND));
    DestroyWindow(below);
    pump();
    EXPECT_EQ(px(10, 10), color(COLOR_BACKGROUND));
}

// What a hidden window uncovers is repainted only in the windows that can be
// seen there now, not in those that other windows still cover.
TEST_F(Paint, AnUncoveredAreaGoesOnlyToTheWindowsSeenThere) {
    const HWND below = top("below", 0, 0, 400, 300, WS_POPUP | WS_VISIBLE);
    const HWND middle = top("middle", 20, 20, 200, 200, WS_POPUP | WS_VISIBLE);
    const HWND above = top("above", 50, 50, 100, 100, WS_POPUP | WS_VISIBLE);
    const HWND inner = child(above, 1, 10, 10, 40, 40);
    pump();
    record_paints();
    // Reads the list at the time of the call, so it can be used after each step. The steps clear
    // the list in between, or earlier paints would be counted again.
    const auto painted = [] {
        std::vector<HWND> out;
        for (const PaintLog& l : paints()) {
            out.push_back(l.hwnd);
        }
        return out;
    };
    ShowWindow(inner, SW_HIDE);
    pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{above})) << "a hidden child: its parent only";
    paints().clear();
    ShowWindow(above, SW_HIDE);
    pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{middle})) << "the window below, not the one under it";
    paints().clear();
    // Half over the middle window and half over the one below it.
    MoveWindow(middle, 300, 20, 200, 200, TRUE);
    // The middle window now begins at x 300 and this one spans 250 to 350, so 50 columns lie over
    // each window. In client coordinates that is 0 to 50 of the middle one and 250 to 300 of the
    // one below.
    SetWindowPos(above, HWND_TOP, 250, 50, 100, 100, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    pump();
    // Drops the paints caused by moving the windows into place, so that only the hiding below is
    // judged.
    paints().clear();
    ShowWindow(above, SW_HIDE);
    pump();
    ASSERT_EQ(painted(), (std::vector<HWND>{middle, below}));
    EXPECT_EQ(paints()[0].rc.left, 0);
    EXPECT_EQ(paints()[0].rc.right, 50);
    EXPECT_EQ(paints()[1].rc.left, 250);
    EXPECT_EQ(paints()[1].rc.right, 300);
    DestroyWindow(above);
    DestroyWindow(middle);
    DestroyWindow(below);
}

TEST_F(Paint, DcsAreClippedToWhatOfTheWindowIsVisible) {
    const HWND below = top("below", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    top("above", 100, 100, 100, 100, WS_POPUP | WS_VISIBLE);
    const HWND c = child(below, 1, 10, 10, 40, 40, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    pump();
    const HDC dc = GetDC(below);
    const RECT all{0, 0, 200, 200};
    const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    // Fills far more than can be seen; what stays untouched is therefore the work of the DC's
    // clipping and not of the rectangle.
    FillRect(dc, &all, black);
    ReleaseDC(below, dc);
    EXPECT_EQ(px(5, 5), 0u);
    EXPECT_EQ(px(20, 20), 0u);                    // no WS_CLIPCHILDREN: over the child
    EXPECT_EQ(px(150, 150), color(COLOR_WINDOW)); // the window above is untouched
    const HDC cdc = GetDC(c);
    FillRect(cdc, &all, HBRUSH(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(c, cdc);
    // The child covers 10 to 50 on the screen, so 49 is its last pixel and 50 belongs to the
    // parent, which was painted black before.
    EXPECT_EQ(px(49, 49), gdi::pixel_from_colorref(RGB(128, 128, 128)));
    EXPECT_EQ(px(50, 50), 0u); // the child's DC ends at its edge
    EXPECT_EQ(user_counts().dcs, 0u);
}

TEST_F(Paint, DrawingScopesGiveBackWhatTheyTook) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    pump();
    const HGDIOBJ fixed = GetStockObject(ANSI_FIXED_FONT);
    {
        const WindowDC whole(w, fixed, WindowDC::Area::Whole);
        EXPECT_EQ(user_counts().dcs, 1u);
        // Selecting what is already there answers it: the font is in.
        EXPECT_EQ(SelectObject(whole.dc(), fixed), fixed);
        // Puts in a different font, so that the scope below has something to change and something
        // to restore. With the same font already selected, a scope that did nothing would pass as
        // well.
        const HGDIOBJ before = SelectObject(whole.dc(), GetStockObject(SYSTEM_FONT));
        {
            const SelectScope scope(whole.dc(), fixed);
            // A scope without an object must neither select anything on entry nor put anything
            // back on exit. It ends before the scope above it, so a stray restore would show in
            // the check after the block.
            const SelectScope nothing(whole.dc(), HGDIOBJ());
            EXPECT_EQ(SelectObject(whole.dc(), fixed), fixed);
        }
        // SelectObject returns what was selected until now. Getting SYSTEM_FONT back shows that
        // the scope undid its change, and the same call returns the DC to its first font before it
        // is released.
        EXPECT_EQ(SelectObject(whole.dc(), before), GetStockObject(SYSTEM_FONT));
    }
    EXPECT_EQ(user_counts().dcs, 0u);

    InvalidateRect(w, nullptr, TRUE);
    {
        // The scope validates the window as a BeginPaint and EndPaint pair would: after the block
        // no update area is left and the DC has been given back.
        const PaintScope paint(w);
        EXPECT_TRUE(paint.dc());
    }
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
    EXPECT_EQ(user_counts().dcs, 0u);
}

TEST_F(Paint, AnActiveCaptionIsNavyWithItsTitleAndAnInactiveOneIsWhite) {
    const HWND a = top("A", 0, 0, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    const HWND b = top("B", 250, 0, 200, 100, WS_POPUP | WS_CAPTION | WS_VISIBLE);
    pump();
    ASSERT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(px(255, 3), color(COLOR_ACTIVECAPTION));
    EXPECT_EQ(px(5, 3), color(COLOR_INACTIVECAPTION));
    EXPECT_EQ(px(5, 19), color(COLOR_WINDOWFRAME)); // the caption's bottom line
    EXPECT_EQ(px(5, 20), color(COLOR_WINDOW));      // the client area
    // The title is drawn in the caption text colour somewhere around the middle.
    int white = 0;
    for (int y = 1; y < 19; ++y) {
        // The second window spans x 250 to 450, so its middle is at 350 and the scan takes 20
        // columns to either side. It counts matching pixels instead of testing exact ones, which
        // keeps it independent of the letter's shape.
        for (int x = 330; x < 370; ++x) {
            white += px(x, y) == color(COLOR_CAPTIONTEXT);
        }
    }
    EXPECT_GT(white, 5);
    SetActiveWindow(a);
    pump();
    EXPECT_EQ(px(5, 3), color(COLOR_ACTIVECAPTION));
    EXPECT_EQ(px(255, 3), color(COLOR_INACTIVECAPTION));
}

TEST_F(Paint, TheCaretBlinksByXorAndLeavesNothingBehind) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    pump();
    const std::uint32_t ground = px(10, 10);
    CreateCaret(w, HBITMAP(), 2, 10);
    SetCaretPos(10, 10);
    ShowCaret(w);
    // XOR with all colour bits inverts the ground, and doing it again restores it exactly, so the
    // caret needs no copy of what lies under it. It is 2 wide, which is why x 12 is untouched.
    EXPECT_EQ(px(10, 10), ground ^ 0x00FFFFFFu);
    EXPECT_EQ(px(12, 10), ground);
    advance_clock(GetCaretBlinkTime());
    pump();
    EXPECT_EQ(px(10, 10), ground);
    advance_clock(GetCaretBlinkTime());
    pump();
    EXPECT_EQ(px(10, 10), ground ^ 0x00FFFFFFu);
    // Painting hides it and puts it back.
    InvalidateRect(w, nullptr, TRUE);
    pump();
    EXPECT_EQ(px(10, 10), ground ^ 0x00FFFFFFu);
    SetCaretPos(30, 30);
    EXPECT_EQ(px(10, 10), ground);
    DestroyCaret();
    EXPECT_EQ(px(30, 30), ground);
    // The blinking runs on a timer, which has to end with the caret even though the window lives
    // on.
    EXPECT_EQ(user_counts().timers, 0u);
}

TEST_F(Paint, NothingIsLeftBehindByWindowsThatPaintedAndWentAway) {
    // The counts are compared with a snapshot and not with zero, since the test's surroundings may
    // hold objects of their own. Three rounds make a loss that happens once per window add up.
    const auto user_before = user_counts();
    const auto gdi_before = gdi::gdi_counts();
    for (int round = 0; round < 3; ++round) {
        const HWND w = top("w", 0, 0, 200, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        const HWND c = child(w, 1, 5, 5, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
        // What follows is left to the window's destruction on purpose: a timer, a caret and two
        // DCs, some owned by the child and some by the parent, while only the parent is destroyed
        // by name.
        SetTimer(c, 1, 10, nullptr);
        CreateCaret(c, HBITMAP(), 1, 8);
        ShowCaret(c);
        GetDC(c); // never released: the window's end releases it
        GetWindowDC(w);
        InvalidateRect(w, nullptr, TRUE);
        pump();
        DestroyWindow(w);
    }
    pump();
    EXPECT_EQ(user_counts(), user_before);
    EXPECT_EQ(gdi::gdi_counts(), gdi_before);
}

TEST_F(Paint, UpdateRgnIsCopiedOutAndCanBeExcludedFromADc) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    pump();
    watch({WM_ERASEBKGND});
    // GetUpdateRgn copies into a region the caller already has, so an empty one is made first. Its
    // return value tells the shape: none, one rectangle or several.
    const HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), NULLREGION);
    const RECT a{10, 10, 30, 30}, b{50, 50, 60, 60};
    InvalidateRect(w, &a, TRUE);
    InvalidateRect(w, &b, TRUE);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), COMPLEXREGION);
    EXPECT_TRUE(PtInRegion(rgn, 10, 10));
    EXPECT_TRUE(PtInRegion(rgn, 59, 59));
    // The point (40, 40) lies within the bounds, 10 to 60, but in neither rectangle.
    EXPECT_FALSE(PtInRegion(rgn, 40, 40)) << "the region itself, not its bounds";
    EXPECT_TRUE(recorder().of(WM_ERASEBKGND).empty());

    // Drawing through a DC that excludes the update region leaves it alone.
    const HDC dc = GetDC(w);
    // The fill below covers the entire client area, yet both pending rectangles keep their old
    // colour, because the DC now leaves them out. This changes the DC only: the area is still
    // pending afterwards.
    EXPECT_EQ(ExcludeUpdateRgn(dc, w), COMPLEXREGION);
    const RECT all{0, 0, 100, 100};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    EXPECT_EQ(px(5, 5), 0u);
    EXPECT_EQ(px(40, 40), 0u);
    EXPECT_EQ(px(20, 20), color(COLOR_WINDOW));
    EXPECT_EQ(px(55, 55), color(COLOR_WINDOW));

    // The erase happens once, now, and not again at WM_PAINT.
    EXPECT_EQ(GetUpdateRgn(w, rgn, TRUE), COMPLEXREGION);
    EXPECT_EQ(recorder().of(WM_ERASEBKGND).size(), 1u);
    pump();
    EXPECT_EQ(recorder().of(WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), NULLREGION);
    EXPECT_FALSE(PtInRegion(rgn, 10, 10));

    const HDC clean = GetDC(w);
    // With nothing pending there is nothing to take out, and the DC keeps its single rectangle.
    // The ERROR results below are for a missing window, a released DC and a deleted region.
    EXPECT_EQ(ExcludeUpdateRgn(clean, w), SIMPLEREGION);
    EXPECT_EQ(ExcludeUpdateRgn(clean, HWND()), ERROR);
    ReleaseDC(w, clean);
    EXPECT_EQ(ExcludeUpdateRgn(clean, w), ERROR) << "a released DC";
    EXPECT_EQ(GetUpdateRgn(HWND(), rgn, FALSE), ERROR);
    DeleteObject(rgn);
    EXPECT_EQ(GetUpdateRgn(w, rgn, FALSE), ERROR) << "a deleted region";
}

TEST_F(Paint, ScrollDcMovesPixelsAndGivesBackWhatItUncovered) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    const HWND above = top("above", 60, 0, 40, 40, WS_POPUP | WS_VISIBLE);
    pump();
    const std::uint32_t ground = color(COLOR_WINDOW);
    const HBRUSH black = HBRUSH(GetStockObject(BLACK_BRUSH));
    const HDC dc = GetDC(w);
    const RECT square{20, 20, 30, 30};
    FillRect(dc, &square, black);
    const HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    RECT u;
    // The square at (20, 20) moves by (-20, 10) to (0, 30), so its last pixel is (9, 39). Its old
    // place is filled from 20 columns to the right, which is plain background.
    ASSERT_TRUE(ScrollDC(dc, -20, 10, nullptr, nullptr, rgn, &u));
    EXPECT_EQ(px(0, 30), 0u);
    EXPECT_EQ(px(9, 39), 0u);
    EXPECT_EQ(px(10, 40), ground);
    EXPECT_EQ(px(20, 20), ground) << "the square's old place got what lay beside it";
    EXPECT_EQ(px(70, 20), color(COLOR_WINDOW)) << "the window above is untouched";
    // Uncovered: the band at the top, the strip at the right, and where the
    // hidden pixels under the window above would have landed.
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}),
              (std::vector<int>{0, 0, 100, 100}));
    EXPECT_TRUE(PtInRegion(rgn, 50, 5));
    EXPECT_TRUE(PtInRegion(rgn, 90, 90));
    // The pixel for (45, 20) would come from (65, 10), which the other window hides, so it cannot
    // be copied and has to be repainted. By contrast (45, 55) comes from (65, 45), below that
    // window, and needs nothing.
    EXPECT_TRUE(PtInRegion(rgn, 45, 20)) << "from under the window above";
    EXPECT_TRUE(PtInRegion(rgn, 45, 45));
    EXPECT_FALSE(PtInRegion(rgn, 45, 55));
    EXPECT_FALSE(PtInRegion(rgn, 10, 50));

    // A scroll rectangle and a clip, in logical coordinates.
    FillRect(dc, &square, black);
    // Logical x is now device x plus 10. The rectangles passed in and the update rectangle
    // returned are logical, while px still reads device positions.
    SetWindowOrg(dc, 10, 0);
    const RECT scroll{10, 0, 60, 50}; // the device's 0..50
    const RECT clip{10, 0, 45, 100};  // the device's 0..35
    ASSERT_TRUE(ScrollDC(dc, 0, 10, &scroll, &clip, HRGN(), &u));
    EXPECT_EQ(px(20, 30), 0u) << "moved down";
    // Moving down by 10 uncovers the top 10 rows of the scrolled area, and the clip cuts them at
    // 45. The area is 50 wide, but the columns beyond the clip are neither moved nor reported.
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}),
              (std::vector<int>{10, 0, 45, 10}));
    // The black pixel at device (20, 30) would land on (40, 30), which is past the clip's edge at
    // 35, so that place keeps its colour.
    ASSERT_TRUE(ScrollDC(dc, 20, 0, &scroll, &clip, HRGN(), nullptr));
    EXPECT_EQ(px(40, 30), ground) << "nothing lands outside the clip";
    ReleaseDC(w, dc);

    EXPECT_FALSE(ScrollDC(HDC(), 1, 1, nullptr, nullptr, HRGN(), &u));
    const HDC memory = CreateCompatibleDC(HDC());
    EXPECT_FALSE(ScrollDC(memory, 1, 1, nullptr, nullptr, HRGN(), &u)) << "not a window's DC";
    DeleteDC(memory);
    const HDC again = GetDC(w);
    DeleteObject(rgn);
    EXPECT_FALSE(ScrollDC(again, 1, 1, nullptr, nullptr, rgn, &u)) << "a deleted region";
    ReleaseDC(w, again);
    DestroyWindow(above);
}

// The paint messages logged, as "P.paint C.erase ...": P the parent, C its child.
std::string paint_messages(HWND parent) {
    std::string out;
    for (const Logged& l : recorder().log) {
        // The last branch needs no test of its own as long as the caller watches just these three
        // messages; any other message in the log would be named "ncpaint".
        const char* name = l.msg == WM_PAINT ? "paint" : l.msg == WM_ERASEBKGND ? "erase" : "ncpaint";
        out += std::string(out.empty() ? "" : " ") + (l.hwnd == parent ? "P." : "C.") + name;
    }
    // Emptying the log makes one call report only what came since the last one. The test relies on
    // this to tell messages sent during a call from those sent by the queue later.
    recorder().log.clear();
    return out;
}

TEST_F(Paint, RedrawWindowInvalidatesValidatesAndPaintsAsItsFlagsAsk) {
    const RECT away{100, 100, 150, 150}; // clear of the child
    // One row of the table. Any calls before the last one set up a state, with no pump in between,
    // so their effects pile up and the last call acts on the result.
    struct Case {
        std::vector<UINT> calls; // the last one is watched while it runs
        bool clip_children;
        const RECT* rc;
        const char* during; // sent inside the last call
        const char* after;  // sent by the queue afterwards
    };
    const UINT inv = RDW_INVALIDATE, all = RDW_ALLCHILDREN;
    // "paint" stands before "erase" because the erase message is sent from BeginPaint, inside the
    // handling of WM_PAINT. RDW_ERASENOW takes the erase out of that order: it comes during the
    // call, and the later paint has none. RDW_INTERNALPAINT brings a WM_PAINT although no area is
    // invalid.
    const Case cases[] = {
        {{inv}, true, nullptr, "", "P.paint"},
        {{inv | all}, true, nullptr, "", "P.paint C.paint"},
        {{inv | all | RDW_NOCHILDREN}, true, nullptr, "", "P.paint"},
        {{inv | all}, true, &away, "", "P.paint"},
        // A parent without WS_CLIPCHILDREN paints over its children, frames too.
        {{inv}, false, nullptr, "", "P.paint C.ncpaint C.paint C.erase"},
        {{inv | RDW_FRAME}, false, nullptr, "", "P.ncpaint P.paint C.ncpaint C.paint C.erase"},
        {{inv | RDW_ERASE}, true, nullptr, "", "P.paint P.erase"},
        {{inv | RDW_FRAME}, true, nullptr, "", "P.ncpaint P.paint"},
        {{RDW_INTERNALPAINT}, true, nullptr, "", "P.paint"},
        {{RDW_INTERNALPAINT, RDW_NOINTERNALPAINT}, true, nullptr, "", ""},
        {{inv | RDW_ERASE | RDW_FRAME | all, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | all},
         true, nullptr, "", ""},
        // Validating leaves the frames, the child's too (the area touched it).
        {{inv | RDW_FRAME | all, RDW_VALIDATE | all}, true, nullptr, "", "P.ncpaint C.ncpaint"},
        {{inv | RDW_ERASE, RDW_VALIDATE}, true, &away, "", ""},
        {{inv | RDW_ERASE | RDW_ERASENOW}, true, nullptr, "P.erase", "P.paint"},
        {{inv | RDW_ERASE | RDW_FRAME | all | RDW_UPDATENOW}, true, nullptr,
         "P.ncpaint P.paint P.erase C.ncpaint C.paint C.erase", ""},
        {{RDW_INTERNALPAINT | RDW_UPDATENOW}, true, nullptr, "P.paint", ""},
    };
    record_paints();
    for (const Case& k : cases) {
        const DWORD style = WS_POPUP | WS_VISIBLE | (k.clip_children ? WS_CLIPCHILDREN : 0);
        const HWND p = top("p", 0, 0, 200, 200, style);
        const HWND c = child(p, 1, 10, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_BORDER);
        ASSERT_TRUE(c);
        // Gets the first painting of the new windows out of the way, so that the messages logged
        // below come from the flags alone.
        pump();
        watch({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT});
        for (UINT flags : k.calls) {
            // Clearing before each call leaves only the last call's messages for the "during"
            // column.
            recorder().log.clear();
            EXPECT_TRUE(RedrawWindow(p, k.rc, HRGN(), flags));
        }
        // Has to be taken before the pump, which sends the messages still owed; those belong to
        // the "after" column.
        const std::string during = paint_messages(p);
        pump();
        EXPECT_EQ(during, k.during) << k.calls.back();
        EXPECT_EQ(paint_messages(p), k.after) << k.calls.back();
        DestroyWindow(p);
        pump();
    }
}

TEST_F(Paint, RedrawWindowTakesARegionOverARectangleAndTheDesktopForNoWindow) {
    const HWND p = top("p", 0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    pump();
    const RECT whole{0, 0, 200, 200};
    const HRGN rgn = CreateRectRgn(30, 40, 50, 60);
    // Given both, the region wins: the update area is its 30 to 50 by 40 to 60 and not the 200 by
    // 200 rectangle.
    EXPECT_TRUE(RedrawWindow(p, &whole, rgn, RDW_INVALIDATE));
    RECT u;
    EXPECT_TRUE(GetUpdateRect(p, &u, FALSE));
    EXPECT_EQ(u.left, 30);
    EXPECT_EQ(u.top, 40);
    EXPECT_EQ(u.right, 50);
    EXPECT_EQ(u.bottom, 60);
    EXPECT_TRUE(RedrawWindow(p, nullptr, rgn, RDW_VALIDATE));
    EXPECT_FALSE(GetUpdateRect(p, &u, FALSE));

    // No window means the desktop, and RDW_ALLCHILDREN carries the call on to the windows on it,
    // so the popup becomes invalid over its full width.
    EXPECT_TRUE(RedrawWindow(HWND(), nullptr, HRGN(), RDW_INVALIDATE | RDW_ALLCHILDREN));
    EXPECT_TRUE(GetUpdateRect(p, &u, FALSE));
    EXPECT_EQ(u.right, 200);
    pump();

    DeleteObject(rgn);
    // A deleted region and an unknown window must both fail outright. Taking either for null would
    // invalidate the entire window or the desktop, and the last check would then find an update
    // area.
    EXPECT_FALSE(RedrawWindow(p, nullptr, rgn, RDW_INVALIDATE));
    EXPECT_FALSE(RedrawWindow(HWND(static_cast<WORD>(0x7FF0)), nullptr, HRGN(), RDW_INVALIDATE));
    EXPECT_FALSE(GetUpdateRect(p, &u, FALSE));
}

// Which of a few screen points are black, as "0110...": the frame of a popup
// with a border at (0, 0), a point of its child C alone, one where its sibling
// S lies above C, two of the parent's own area (one of them inside the region
// the DCs are given) and one outside the parent.
std::string black_points() {
    // The position in the string is the index here. A DC for the parent's client area gives
    // "011110": no frame, both points in the children, both points of its own, and nothing
    // outside.
    const POINT points[] = {{0, 0}, {15, 15}, {25, 25}, {80, 80}, {60, 60}, {150, 150}};
    std::string out;
    for (const POINT& p : points)
        out += px(p.x, p.y) == gdi::pixel_from_colorref(RGB(0, 0, 0)) ? '1' : '0';
    return out;
}

// Starts at -5 and runs past the windows, so the frame is included if the DC reaches it and the
// result shows just the clipping. A failed ASSERT_TRUE leaves only this function; the caller goes
// on and its own check then judges the pixels.
void blacken(HWND hwnd, HDC dc) {
    ASSERT_TRUE(dc);
    PatBlt(dc, -5, -5, 200, 200, BLACKNESS);
    ReleaseDC(hwnd, dc);
}

// Draws through the screen's DC, over the windows and without their knowledge, so nothing is
// repainted. Black pixels found later must come from the DC being tested, not from a border that
// was black before.
void whiten_screen() {
    const HDC screen = GetDC(HWND());
    PatBlt(screen, 0, 0, 200, 200, WHITENESS);
    ReleaseDC(HWND(), screen);
}

TEST_F(Paint, GetDCExClipsAsItsFlagsSay) {
    const HWND p = top("p", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    child(p, 2, 20, 20, 20, 20);
    const HWND c = child(p, 1, 10, 10, 20, 20);
    pump();
    const HRGN rgn = CreateRectRgn(50, 50, 70, 70);
    struct Case {
        HWND window;
        DWORD flags;
        const char* black;
    };
    // The region is passed in all cases and matters only under a flag that names it. DCX_USESTYLE
    // makes the window's style decide and overrides DCX_CLIPCHILDREN. DCX_PARENTCLIP lets the
    // child draw on the parent's client area. The last case is empty because the region, 50 to 70,
    // does not meet the child, 10 to 30.
    const Case cases[] = {
        {p, 0, "011110"},
        {p, DCX_CLIPCHILDREN, "000110"},
        {p, DCX_USESTYLE | DCX_CLIPCHILDREN, "011110"}, // the parent lacks WS_CLIPCHILDREN
        {p, DCX_WINDOW, "111110"},
        {p, DCX_INTERSECTRGN, "000010"},
        {p, DCX_EXCLUDERGN, "011100"},
        {c, 0, "011000"},
        {c, DCX_CLIPSIBLINGS, "010000"},
        {c, DCX_PARENTCLIP, "011110"},
        {c, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_INTERSECTRGN, "000000"},
    };
    for (const Case& k : cases) {
        whiten_screen();
        blacken(k.window, GetDCEx(k.window, rgn, k.flags));
        EXPECT_EQ(black_points(), k.black) << (k.window == p ? "parent " : "child ") << k.flags;
    }
    // The region was copied: the caller still owns it.
    EXPECT_TRUE(DeleteObject(rgn));
    EXPECT_FALSE(GetDCEx(p, rgn, DCX_INTERSECTRGN));
    EXPECT_FALSE(GetDCEx(HWND(static_cast<WORD>(0x7FF0)), HRGN(), 0));
}

TEST_F(Paint, LockWindowUpdateHoldsDrawingBackUntilUnlockedThenRepaints) {
    const HWND p = top("p", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_BORDER);
    child(p, 2, 20, 20, 20, 20);
    const HWND c = child(p, 1, 10, 10, 20, 20);
    const HWND q = top("q", 120, 120, 50, 50, WS_POPUP | WS_VISIBLE);
    pump();
    // Obtained before the lock on purpose: the lock must also silence a DC that is already in use,
    // not just those handed out later.
    const HDC before = GetDC(p);
    EXPECT_TRUE(LockWindowUpdate(p));
    // Locking the same window again succeeds; only a different window is refused while the lock is
    // held. The refused calls must leave the lock as it was, which the drawing below depends on.
    EXPECT_TRUE(LockWindowUpdate(p));
    EXPECT_FALSE(LockWindowUpdate(q)); // one window at a time
    EXPECT_FALSE(LockWindowUpdate(HWND(static_cast<WORD>(0x7FF0))));
    whiten_screen();
    blacken(p, before);
    blacken(c, GetDC(c));
    blacken(p, GetDCEx(p, HRGN(), DCX_WINDOW | DCX_CACHE));
    // Three ways of drawing were tried and left no trace: the older DC, the child's DC and a DC
    // for the whole window. The lock thus covers the window, its frame and its children.
    EXPECT_EQ(black_points(), "000000");
    blacken(q, GetDC(q)); // another window draws as ever
    EXPECT_EQ(black_points(), "000001");
    // DCX_LOCKWINDOWUPDATE is the way to draw in spite of the lock. The child's two points turn
    // black, and the last digit is still there from the other popup.
    blacken(c, GetDCEx(c, HRGN(), DCX_LOCKWINDOWUPDATE));
    EXPECT_EQ(black_points(), "011001");

    watch({WM_NCPAINT, WM_PAINT});
    EXPECT_TRUE(LockWindowUpdate(HWND()));
    pump();
    EXPECT_EQ(recorder().of(WM_NCPAINT).size(), 1u); // the children have no frame
    // The parent and its two children are repainted, because drawing in them was held back. The
    // other popup was never locked and is not among them.
    EXPECT_EQ(recorder().of(WM_PAINT).size(), 3u);
    EXPECT_EQ(px(15, 15), color(COLOR_WINDOW));
    // The three windows are back in the window colour and the frame is redrawn. The last point
    // stays black because nothing asked its popup to repaint.
    EXPECT_EQ(black_points(), "100001"); // the border is black again

    // A locked window that goes away is unlocked.
    EXPECT_TRUE(LockWindowUpdate(p));
    DestroyWindow(p);
    // Would fail if the destroyed window still held the lock. The null call after it gives the
    // lock back, so that it does not outlast the test.
    EXPECT_TRUE(LockWindowUpdate(q));
    EXPECT_TRUE(LockWindowUpdate(HWND()));
}

} // namespace
} // namespace corvane::user::test
