// The title under a minimised window's icon: where it is drawn and in which
// colours, how it wraps, follows the caption and the icon, lies under other
// windows, takes the icon's clicks, and goes away with the icon.
#include <cstdlib>
#include <string>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"
#include "corvane/user/input.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using IconTitle = UserTest;

std::uint32_t color(int index) {
    return gdi::pixel_from_colorref(GetSysColor(index));
}

// The bounding box of the pixels in `area` that are not `ground`; empty when all are.
RECT ink(RECT area, std::uint32_t ground) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (gdi::screen().pixel(x, y) != ground) {
                box.left = std::min<int>(box.left, x);
                box.top = std::min<int>(box.top, y);
                box.right = std::max<int>(box.right, x + 1);
                box.bottom = std::max<int>(box.bottom, y + 1);
            }
        }
    }
    return box.left < box.right ? box : RECT{};
}

int count(RECT area, std::uint32_t pixel) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            n += gdi::screen().pixel(x, y) == pixel;
        }
    }
    return n;
}

// The band under an icon where its title goes: one icon spacing wide,
// down to the bottom of the screen.
RECT title_band(HWND icon) {
    RECT r;
    GetWindowRect(icon, &r);
    const int spacing = GetSystemMetrics(SM_CXICONSPACING);
    const int left = (r.left + r.right) / 2 - spacing / 2;
    return RECT{left, r.bottom, left + spacing, GetSystemMetrics(SM_CYSCREEN)};
}

int height(RECT r) {
    return r.bottom - r.top;
}

// With CORVANE_SHOT_DIR set, the screen is written there for a look.
void shot(const char* name) {
    if (const char* dir = std::getenv("CORVANE_SHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(host::write_png(gdi::screen(), std::string(dir) + "/" + name, error)) << error;
    }
}

TEST_F(IconTitle, ShortAndLongCaptionsActiveAndInactive) {
    const HWND a = top("Note", 20, 20, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND b = top("A rather long caption for an icon", 40, 40, 200, 100,
                       WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(a, SW_SHOWMINIMIZED);
    ShowWindow(b, SW_SHOWMINIMIZED); // b is active, a is not
    pump();
    shot("icon_titles.png");
    const std::uint32_t desk = color(COLOR_BACKGROUND);
    const RECT ta = ink(title_band(a), desk);
    const RECT tb = ink(title_band(b), desk);
    ASSERT_GT(height(ta), 0) << "no title under the inactive icon";
    ASSERT_GT(height(tb), 0) << "no title under the active icon";

    // Centred under the icon, the long one on two lines, no wider than the spacing.
    for (const auto& [icon, t] : {std::pair{a, ta}, std::pair{b, tb}}) {
        RECT r;
        GetWindowRect(icon, &r);
        EXPECT_LE(std::abs((t.left + t.right) - (r.left + r.right)), 2);
        EXPECT_LT(t.right - t.left, GetSystemMetrics(SM_CXICONSPACING));
        EXPECT_GT(t.top, r.bottom);
    }

    // The active one is highlighted in the caption colours; the other is
    // white text straight on the desktop.
    EXPECT_GT(count(tb, color(COLOR_ACTIVECAPTION)), (tb.right - tb.left) * height(tb) / 2);
    EXPECT_GT(count(tb, color(COLOR_CAPTIONTEXT)), 0);
    EXPECT_EQ(count(ta, color(COLOR_ACTIVECAPTION)), 0);
    EXPECT_GT(count(ta, gdi::pixel_from_colorref(RGB(255, 255, 255))), 0);

    // Activating the other swaps the highlight.
    SetActiveWindow(a);
    pump();
    shot("icon_titles_swapped.png");
    const RECT one_line = ink(title_band(a), desk);
    EXPECT_GT(count(one_line, color(COLOR_ACTIVECAPTION)), 0);
    EXPECT_EQ(count(ink(title_band(b), desk), color(COLOR_ACTIVECAPTION)), 0);
    // The long caption took two lines of the highlight, the short one one.
    EXPECT_GT(2 * height(tb), 3 * height(one_line));
    EXPECT_LT(2 * height(tb), 5 * height(one_line));
}

TEST_F(IconTitle, FollowsTheCaptionAndTheIconAndLiesUnderWindows) {
    const HWND a = top("Note", 20, 20, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(a, SW_SHOWMINNOACTIVE);
    pump();
    const std::uint32_t desk = color(COLOR_BACKGROUND);
    const RECT before = ink(title_band(a), desk);
    SetWindowText(a, "A caption that needs two lines");
    pump();
    EXPECT_GT(height(ink(title_band(a), desk)), height(before) + 4);
    SetWindowText(a, "Note");
    pump();
    const RECT again = ink(title_band(a), desk);
    EXPECT_EQ(again.right - again.left, before.right - before.left);
    EXPECT_EQ(height(again), height(before));

    // Moving the icon moves its title and leaves the desktop clean behind it.
    const RECT old_band = title_band(a);
    SetWindowPos(a, HWND(), 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump();
    EXPECT_GT(height(ink(title_band(a), desk)), 0);
    EXPECT_EQ(height(ink(old_band, desk)), 0);

    // A window over the title hides it; the title is no window of its own.
    RECT band = title_band(a);
    const HWND cover =
        top("", band.left, band.top, band.right - band.left, height(band), WS_POPUP | WS_VISIBLE);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    pump();
    EXPECT_EQ(count(band, color(COLOR_WINDOW)), (band.right - band.left) * height(band));
    DestroyWindow(cover);
    pump();
    const RECT t = ink(title_band(a), desk);
    EXPECT_GT(height(t), 0);
    EXPECT_EQ(WindowFromPoint(POINT{(t.left + t.right) / 2, (t.top + t.bottom) / 2}), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), HWND());
}

TEST_F(IconTitle, ADoubleClickRestoresAndNoTitleIsLeftBehind) {
    const HWND a = top("Note", 20, 20, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND b = top("Other", 300, 20, 200, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(a, SW_SHOWMINIMIZED);
    ShowWindow(b, SW_SHOWMINIMIZED);
    pump();
    const std::uint32_t desk = color(COLOR_BACKGROUND);
    const RECT band_a = title_band(a), band_b = title_band(b);
    const RECT t = ink(band_a, desk);
    ASSERT_GT(height(t), 0);

    // A click on the title is a click on the icon: it activates it.
    advance_clock(1000);
    raw_mouse_move((t.left + t.right) / 2, t.bottom - 2);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(IsIconic(a));
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_FALSE(IsIconic(a));
    EXPECT_EQ(height(ink(band_a, desk)), 0) << "the title stayed after the restore";

    DestroyWindow(b);
    pump();
    EXPECT_EQ(height(ink(band_b, desk)), 0) << "the title stayed after the destroy";
}

} // namespace
} // namespace corvane::user::test
