// Window frames: hit testing, moving and sizing with the mouse, closing by
// the system command and Alt+F4; scrolling; the platform's start options; the trace.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"
#include "corvane/user/input.h"
#include "corvane/user/nonclient.h"
#include "corvane/user/platform.h"
#include "corvane/user/trace.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using Frames = UserTest;

// Drives windows with raw mouse and key input, system commands and scrolling, then checks the
// resulting rectangles, pixels and recorded messages. Raw input is followed by pump() before a
// result is read, while SendMessage has done its work on return. watch() chooses what recorder()
// logs, so it is called just before the steps of interest. The start option tests run without the
// fixture: they call platform_start and platform_stop themselves and finish with reset_user().
// hit() keeps the low word of the answer with its sign.
LRESULT hit(HWND w, int x, int y) {
    return static_cast<SHORT>(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
}

TEST_F(Frames, HitTestingAnswersForEveryPartOfTheFrame) {
    // At (100, 100), 300 x 200: a sizing frame of 4, a caption bar from y 104
    // to 122 with its line at 122, boxes of 18 at both ends, scroll bars of 17.
    const HWND w =
        top("w", 100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
    struct Case {
        int x, y;
        LRESULT want;
    };
    // The window covers x 100 to 399, so 99 is outside and 399 is its last column. Corners reach
    // along the edges beyond the 4 pixels of the frame: (399, 110) is still the top right corner
    // although it lies 10 below the top. The square where the two scroll bars meet answers HTSIZE.
    const Case cases[] = {
        {99, 150, HTNOWHERE},    {100, 150, HTLEFT},        {102, 101, HTTOPLEFT},
        {250, 100, HTTOP},       {399, 299, HTBOTTOMRIGHT}, {250, 299, HTBOTTOM},
        {399, 150, HTRIGHT},     {399, 110, HTTOPRIGHT},    {100, 290, HTBOTTOMLEFT},
        {110, 110, HTSYSMENU},   {250, 110, HTCAPTION},     {250, 122, HTCAPTION},
        {370, 110, HTMINBUTTON}, {390, 110, HTMAXBUTTON},   {200, 200, HTCLIENT},
        {390, 200, HTVSCROLL},   {200, 290, HTHSCROLL},     {390, 290, HTSIZE},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(hit(w, k.x, k.y), k.want) << k.x << "," << k.y;
    }
    // The layout is measured from the window's own corner: caption top 4 is screen y 104, and
    // client top 23 is the row after the caption's line at 122. Right edges are exclusive, so the
    // frame's inner edge is 300 - 4 = 296.
    const FrameLayout f = frame_layout(w);
    EXPECT_EQ(f.border, 4);
    EXPECT_EQ(f.caption.top, 4);
    EXPECT_EQ(f.caption.bottom, 22);
    EXPECT_EQ(f.client.top, 23);
    EXPECT_EQ(f.vscroll.right - f.vscroll.left, 17);
    EXPECT_EQ(f.vscroll.right, 296 + 1); // its outer line on the border

    // A thin border without a sizing frame answers HTBORDER, not one of the sizing codes.
    const HWND plain = top("p", 0, 0, 50, 50, WS_POPUP | WS_BORDER | WS_VISIBLE);
    EXPECT_EQ(hit(plain, 0, 10), HTBORDER);
    EXPECT_EQ(hit(plain, 10, 10), HTCLIENT);
}

TEST_F(Frames, TheMouseMovesAWindowByItsCaptionAndSizesItByItsFrame) {
    const HWND w = top("w", 100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pump();
    watch({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE});
    // Press, move and release are all fed in before the single pump, so a whole drag is handled in
    // that one call.
    const auto drag = [](int x1, int y1, int x2, int y2) {
        raw_mouse_move(x1, y1);
        raw_mouse_button(0, true);
        raw_mouse_move(x2, y2);
        raw_mouse_button(0, false);
        pump();
    };
    // The pointer goes 50 left and 40 down, which takes the corner from (100, 100) to (50, 140)
    // and leaves the size alone.
    drag(250, 110, 200, 150);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 140);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(recorder().messages(), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    // The window now ends at 350 and 340, exclusive, so (349, 339) is its last pixel. Dragging by
    // 20 both ways gives 370 and 360.
    drag(349, 339, 369, 359); // the bottom-right corner
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right, 370);
    EXPECT_EQ(r.bottom, 360);
    EXPECT_EQ(r.left, 50);
    // The pointer ends at 400, beyond the right edge at 370. The width stops at its minimum and
    // the right edge must hold, so the left edge takes up the difference.
    drag(50, 250, 400, 250); // the left edge, past the narrowest width
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(r.right, 370);
}

TEST_F(Frames, TheCaptionBoxesMinimiseAndMaximise) {
    const HWND w = top("w", 100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    pump();
    // The window has the same rectangle as in the hit testing test, where (390, 110) is the
    // maximise box.
    raw_mouse_move(390, 110);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_TRUE(IsZoomed(w));
    // Let go outside the box: nothing happens.
    RECT r;
    // Maximising changed the window's rectangle, so the box is found from the current rectangle
    // plus its offset in the layout.
    GetWindowRect(w, &r);
    const FrameLayout f = frame_layout(w);
    raw_mouse_move(r.left + f.min_box.left + 2, r.top + f.min_box.top + 2);
    raw_mouse_button(0, true);
    raw_mouse_move(200, 200);
    raw_mouse_button(0, false);
    pump();
    EXPECT_FALSE(IsIconic(w));
    raw_mouse_move(r.left + f.min_box.left + 2, r.top + f.min_box.top + 2);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    pump();
    EXPECT_TRUE(IsIconic(w));
    // A double click on the icon opens the window as it was before.
    GetWindowRect(w, &r);
    // Puts a second between the click on the minimise box and the two that follow, so that those
    // two form the double click.
    advance_clock(1000);
    raw_mouse_move(r.left + 5, r.top + 5);
    for (int i = 0; i < 2; ++i) {
        raw_mouse_button(0, true);
        raw_mouse_button(0, false);
    }
    pump();
    EXPECT_FALSE(IsIconic(w));
    // Opening the icon returns to the maximised state it was minimised from, not to the normal
    // size.
    EXPECT_TRUE(IsZoomed(w));
}

TEST_F(Frames, CloseBySystemCommandAndAltF4) {
    const HWND a = top("a", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    const HWND ac = child(a, 1, 0, 0, 10, 10);
    watch({WM_CLOSE});
    // Sent rather than posted, so the whole close has run by the time the checks below read the
    // log and the handles.
    SendMessage(a, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(recorder().log.size(), 1u);
    EXPECT_FALSE(IsWindow(a));
    EXPECT_FALSE(IsWindow(ac));
    const HWND b = top("b", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The focus is in a child, yet Alt+F4 has to close the top-level window that holds it.
    SetFocus(child(b, 1, 0, 0, 10, 10));
    raw_key(VK_MENU, true);
    raw_key(VK_F4, true);
    raw_key(VK_F4, false);
    raw_key(VK_MENU, false);
    pump();
    EXPECT_FALSE(IsWindow(b));
}

TEST_F(Frames, AltAloneAndAltWithALetterAskForTheMenu) {
    const HWND w = top("w", 0, 0, 100, 100, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(child(w, 1, 0, 0, 10, 10));
    const auto keys = [](std::initializer_list<std::pair<UINT, bool>> list) {
        for (const auto& [vk, down] : list) {
            raw_key(vk, down);
        }
        pump();
    };
    watch({WM_SYSCOMMAND});
    keys({{VK_MENU, true}, {VK_MENU, false}});
    keys({{VK_F10, true}, {VK_F10, false}});
    // The key code is the capital D, but the command carries a small d, as Shift is not down.
    keys({{VK_MENU, true}, {'D', true}, {'D', false}, {VK_MENU, false}});
    // The second press without a release stands for the keyboard's repeat and must not count as
    // another key.
    keys({{VK_MENU, true}, {VK_MENU, true}, {VK_MENU, false}}); // held long: still alone
    raw_mouse_move(50, 50);
    raw_key(VK_MENU, true);
    raw_mouse_button(0, true);
    raw_mouse_button(0, false);
    keys({{VK_MENU, false}}); // a click between: no menu
    std::vector<std::pair<WPARAM, LPARAM>> got;
    for (const Logged& l : recorder().log) {
        // The system uses the low four bits of a WM_SYSCOMMAND wParam for itself, so they are
        // masked off before comparing.
        got.emplace_back(l.wParam & 0xFFF0, l.lParam);
    }
    // Five sequences give four commands: Alt, F10, Alt with D and the held Alt each ask once, and
    // the Alt with a click inside asks for nothing.
    const std::vector<std::pair<WPARAM, LPARAM>> want = {
        {SC_KEYMENU, 0}, {SC_KEYMENU, 0}, {SC_KEYMENU, 'd'}, {SC_KEYMENU, 0}};
    EXPECT_EQ(got, want);
}

TEST_F(Frames, ScrollWindowMovesThePixelsAndInvalidatesWhatItUncovers) {
    const HWND w = top("w", 0, 0, 100, 100, WS_POPUP | WS_VISIBLE);
    const HWND c = child(w, 1, 10, 10, 20, 20, WS_CHILD | WS_VISIBLE | WS_BORDER);
    // Painting first empties the update region; otherwise the rectangle read after the scroll
    // would not show the uncovered strip alone.
    pump();
    const HDC dc = GetDC(w);
    const RECT dot{50, 50, 52, 52};
    FillRect(dc, &dot, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    // Null rectangles scroll the whole client area. The popup has no border and sits at (0, 0), so
    // client and screen coordinates agree: the dot goes from y 50 to 40 and the child from 10 to
    // 0.
    ScrollWindow(w, 0, -10, nullptr, nullptr);
    EXPECT_EQ(gdi::screen().pixel(50, 40), 0u);
    EXPECT_NE(gdi::screen().pixel(50, 50), 0u);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, 90); // the strip at the bottom
    EXPECT_EQ(u.bottom, 100);
    RECT cr;
    GetWindowRect(c, &cr);
    EXPECT_EQ(cr.left, 10); // children move with the pixels
    EXPECT_EQ(cr.top, 0);
}

TEST(PlatformStart, TakesItsOptionsOffTheCommandLine) {
    char a0[] = "prog", a1[] = "--headless", a2[] = "file.txt", a3[] = "--screen", a4[] = "320x200",
         a5[] = "--scale=2", a6[] = "-x";
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, nullptr};
    int argc = 7;
    ASSERT_TRUE(platform_start(argc, argv));
    // Of the seven entries, --headless, --screen with its separate value, and --scale=2 are taken
    // out, leaving three. A value may follow as the next argument or after an equals sign, and the
    // closing null moves down with the rest.
    EXPECT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "file.txt");
    EXPECT_STREQ(argv[2], "-x");
    EXPECT_EQ(argv[3], nullptr);
    EXPECT_TRUE(is_headless());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
    // The exit code passed in is handed back, so a program can return it directly.
    EXPECT_EQ(platform_stop(5), 5);

    // After "--" everything is the program's; before it, an unknown "--"
    // option is an error that names it.
    char d0[] = "--", d1[] = "--not-ours", d2[] = "--headless";
    char* dashes[] = {a0, a1, a6, d0, d1, d2, nullptr};
    int n = 6;
    ASSERT_TRUE(platform_start(n, dashes));
    // --headless before the dashes and the "--" itself are removed, 6 - 2 = 4. The second
    // --headless stays because it comes after them.
    ASSERT_EQ(n, 4);
    EXPECT_STREQ(dashes[1], "-x");
    EXPECT_STREQ(dashes[2], "--not-ours");
    EXPECT_STREQ(dashes[3], "--headless");
    platform_stop(0);
    // The plain file name in front does not end the search for options: the unknown one behind it
    // is still refused.
    char* unknown[] = {a0, a2, d1, nullptr};
    n = 3;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform_start(n, unknown));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("unknown option --not-ours"),
              std::string::npos);

    // In turn: a screen size that is refused, a scale of zero, a size without its height, and an
    // option whose value is missing.
    for (const char* bad : {"--screen=10x10", "--scale=0", "--screen=640", "--script"}) {
        std::string arg = bad;
        char* v[] = {a0, arg.data(), nullptr};
        n = 2;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(platform_start(n, v)) << bad;
        EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    }
    char s1[] = "--script", s2[] = "/nonexistent/script.txt";
    char* v[] = {a0, a1, s1, s2, nullptr};
    n = 4;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform_start(n, v));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read the script"),
              std::string::npos);
    platform_stop(0);

    // This test links USER alone: a readable script finds no driver to run it.
    const std::string path = ::testing::TempDir() + "corvane_no_driver.txt";
    // The temporary stream closes at the end of this statement, so the line is in the file before
    // platform_start reads it.
    std::ofstream(path) << "quit\n";
    std::string script = path;
    char* no_driver[] = {a0, a1, s1, script.data(), nullptr};
    n = 4;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(platform_start(n, no_driver));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("has no script driver"),
              std::string::npos);
    platform_stop(0);
    std::filesystem::remove(path);

    // Without a display a program runs headless all the same, and says so.
    const char* display = std::getenv("DISPLAY");
    // Copied before unsetenv, since the pointer from getenv need not stay good afterwards. Later
    // the pointer is only tested for null, to tell an unset variable from an empty one.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    char* plain[] = {a0, nullptr};
    n = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(platform_start(n, plain));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("running headless"), std::string::npos);
    EXPECT_TRUE(is_headless());
    platform_stop(0);
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    // The screen size and USER's state outlive a test, and --screen changed the size above, so
    // both are set again for the tests that follow.
    corvane::gdi::set_screen_size(640, 480);
    reset_user();
}

// A headless program draws text and writes a picture without mapping any
// library of the display: SDL2 is opened only for a window.
TEST(PlatformStart, AHeadlessRunMapsNoDisplayLibrary) {
    char a0[] = "prog", a1[] = "--headless";
    char* argv[] = {a0, a1, nullptr};
    int argc = 2;
    ASSERT_TRUE(platform_start(argc, argv));
    const HWND w = CreateWindow("BUTTON", "Text", WS_POPUP | WS_VISIBLE, 0, 0, 80, 30, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
    // Paints at once, without a message loop, so the button's text is on the screen before the
    // picture is written.
    UpdateWindow(w);
    // The process id in the name keeps test runs at the same time from sharing a file.
    const std::string png = (std::filesystem::temp_directory_path() /
                             ("corvane_maps_" + std::to_string(getpid()) + ".png"))
                                .string();
    std::string error;
    EXPECT_TRUE(corvane::host::write_png(corvane::gdi::screen(), png, error)) << error;
    std::filesystem::remove(png);
    // Linux lists here every file mapped into the process, which includes libraries loaded while
    // running.
    std::ifstream in("/proc/self/maps");
    std::stringstream maps;
    maps << in.rdbuf();
    // Guards the checks below: an empty listing would let each "not mapped" check pass without
    // proving anything. Finding FreeType shows in the same way that text really was drawn.
    ASSERT_NE(maps.str().find("libc"), std::string::npos) << "no maps read";
    EXPECT_NE(maps.str().find("libfreetype"), std::string::npos) << "the text was not drawn";
    for (const char* display : {"libSDL2", "libX11", "libxcb", "libwayland", "libasound",
                                "libpulse", "libdbus", "libfontconfig"}) {
        EXPECT_EQ(maps.str().find(display), std::string::npos) << display << " is mapped";
    }
    platform_stop(0);
    reset_user();
}

TEST_F(Frames, TheTraceNamesEachMessageWithItsWindowAndParameters) {
    const HWND w = top("w", 0, 0, 50, 50, WS_POPUP);
    // Numbers from WM_USER up mean different things to different window classes, so the name is
    // registered for the class Rec alone.
    register_message_name(WM_USER + 5, "RM_FIVE", "Rec");
    set_trace(true);
    ::testing::internal::CaptureStderr();
    SendMessage(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x"));
    // A posted message is traced twice: as "post" when it is queued and as "dispatch" when pump()
    // delivers it.
    PostMessage(w, WM_USER + 5, 0x12, 0x345);
    pump();
    const std::string out = ::testing::internal::GetCapturedStderr();
    // Tracing is a global switch and would otherwise go on into later tests.
    set_trace(false);
    const std::string h = [&] {
        char b[8];
        std::snprintf(b, sizeof b, "%04X", w.value());
        return std::string(b);
    }();
    EXPECT_NE(out.find("send     " + h + " Rec        WM_SETTEXT"), std::string::npos) << out;
    EXPECT_NE(
        out.find("post     " + h + " Rec        RM_FIVE              wParam=0012 lParam=00000345"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("dispatch " + h + " Rec        RM_FIVE"), std::string::npos) << out;
    // Without a window there is no class to look the name up by, so the bare number comes back:
    // 0x0400 + 5 = 0x0405.
    EXPECT_EQ(message_name(WM_USER + 5, HWND()), "0x0405");
}

} // namespace
} // namespace corvane::user::test
