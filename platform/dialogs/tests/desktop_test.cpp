// The program on the desktop through a host that records what it is told:
// the pointer from SetCursor (the system's shapes and a cursor resource), the
// title and icon from the windows, the clipboard's text both ways, and its
// mouse input kept inside ClipCursor's rectangle.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "clipboard.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/user/desktop.h"
#include "corvane/user/input.h"
#include "corvane/user/platform.h"
#include "host_link.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

// What the platform told the host, and what the host will answer. It belongs to the fixture and
// not to the host, which is handed over to use_host, so a test can read and change it at any time.
struct Told {
    std::vector<host::Pointer> pointers;
    std::optional<host::Image> pointer_image;
    int hot_x = -1, hot_y = -1;
    std::vector<std::string> titles;
    std::optional<host::Image> icon;
    std::string clipboard; // the desktop's
    bool has_clipboard = false;
    std::deque<host::RawEvent> events; // the desktop's input, given out by poll
};

// Writes each call into Told and answers from it. It holds only a reference, so Told must live
// longer than the host.
class RecordingHost final : public host::Host {
public:
    explicit RecordingHost(Told& told) : told_(told) {}
    bool has_display() const override { return true; }
    void present(const gdi::Surface&) override {}
    bool poll(host::RawEvent& e) override {
        // Gives out one event at a time in the order queued; false means that none is left.
        if (told_.events.empty()) {
            return false;
        }
        e = told_.events.front();
        told_.events.pop_front();
        return true;
    }
    void wait(int) override {}
    void beep() override {}
    int scale() const override { return 1; }
    void set_title(const std::string& title) override { told_.titles.push_back(title); }
    void set_icon(const host::Image& icon) override { told_.icon = icon; }
    void set_pointer(host::Pointer p, const host::Image* image, int hot_x, int hot_y) override {
        told_.pointers.push_back(p);
        // A system shape comes without an image and leaves the last one in place, so pointer_image
        // means something only when the latest pointer is Image.
        if (image) {
            told_.pointer_image = *image;
        }
        told_.hot_x = hot_x;
        told_.hot_y = hot_y;
    }
    bool clipboard_text(std::string& out) override {
        out = told_.clipboard;
        return told_.has_clipboard;
    }
    void set_clipboard_text(const std::string& text) override {
        told_.clipboard = text;
        told_.has_clipboard = true;
    }

private:
    Told& told_;
};

class Desktop : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        use_host(std::make_unique<RecordingHost>(told));
    }
    void TearDown() override {
        // The host goes first, while the Told it refers to is still alive. A module is
        // unregistered only if the test made one.
        use_host(nullptr);
        if (module) {
            kernel::unregister_module(module);
        }
        UserTest::TearDown();
    }
    Told told;
    HINSTANCE module;
};

// Low byte first, as resources are stored; put32 builds on it with the low half first.
void put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A 16 x 16 monochrome cursor, hot spot (3, 5): its left half black, its right
// half transparent (mask 1, image 0).
std::vector<std::uint8_t> cursor_res() {
    std::vector<std::uint8_t> cursor;
    // In a cursor resource the hot spot, x then y, stands before the bitmap header.
    put16(cursor, 3);
    put16(cursor, 5);
    put32(cursor, 40); // BITMAPINFOHEADER
    put32(cursor, 16);
    // The height counts the XOR and the AND mask, 16 rows each, one after the other.
    put32(cursor, 32); // both masks
    put16(cursor, 1);
    put16(cursor, 1);
    // The header's remaining fields, all zero: 16 bytes are written above, and six times 4
    // completes the 40.
    for (int i = 0; i < 6; ++i) {
        put32(cursor, 0);
    }
    put32(cursor, 0x000000); // palette: black, white
    put32(cursor, 0xFFFFFF);
    for (int row = 0; row < 16; ++row) {
        // Rows are padded to 4 bytes: 16 pixels of one bit fill two, and the other two are unused.
        put32(cursor, 0); // XOR: black everywhere
    }
    for (int row = 0; row < 16; ++row) {
        // Stored low byte first as 00 FF 00 00, so pixels 0 to 7 get mask 0 and pixels 8 to 15
        // mask 1.
        put32(cursor, 0xFF00); // AND: the second byte, pixels 8..15, keeps the screen
    }
    std::vector<std::uint8_t> group;
    // The group's directory: a zero word, type 2 for cursors and one entry. The entry's final
    // word, 7, is the ordinal under which the cursor is added below; the two must agree for the
    // lookup by name to reach the image.
    put16(group, 0);
    put16(group, 2);
    put16(group, 1);
    put16(group, 16);
    put16(group, 32);
    put16(group, 1);
    put16(group, 1);
    put32(group, static_cast<std::uint32_t>(cursor.size()));
    put16(group, 7);
    std::vector<std::uint8_t> res;
    using kernel::ResName;
    kernel::append_res(res, ResName::from_ordinal(kernel::kResCursor), ResName::from_ordinal(7),
                       0x1010, cursor);
    kernel::append_res(res, ResName::from_ordinal(kernel::kResGroupCursor),
                       ResName::from_name("POINTER"), 0x1010, group);
    return res;
}

TEST_F(Desktop, ThePointerFollowsSetCursor) {
    SetCursor(LoadCursor(HINSTANCE(), IDC_IBEAM));
    SetCursor(LoadCursor(HINSTANCE(), IDC_IBEAM)); // no change: nothing sent
    SetCursor(LoadCursor(HINSTANCE(), IDC_SIZEWE));
    // A null cursor hides the pointer, and so does ShowCursor(FALSE) below, each told as Hidden.
    SetCursor(HCURSOR());
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    ShowCursor(FALSE);
    using P = host::Pointer;
    EXPECT_EQ(told.pointers, (std::vector<P>{P::IBeam, P::SizeWE, P::Hidden, P::Arrow, P::Hidden}));

    // Undoes the ShowCursor(FALSE) above; the pointer would otherwise stay hidden and the image
    // never be told.
    ShowCursor(TRUE);
    module = kernel::register_module(cursor_res(), "cursors");
    ASSERT_TRUE(module);
    const HCURSOR own = LoadCursor(module, "pointer");
    ASSERT_TRUE(own);
    EXPECT_EQ(LoadCursor(module, "POINTER"), own);
    EXPECT_FALSE(LoadCursor(module, "missing"));
    // DestroyCursor reports success, yet the cursor loaded from the module still works: the next
    // line shows it.
    EXPECT_TRUE(DestroyCursor(own));
    SetCursor(own);
    ASSERT_EQ(told.pointers.back(), P::Image);
    ASSERT_TRUE(told.pointer_image);
    EXPECT_EQ(told.pointer_image->width, 16);
    EXPECT_EQ(told.pointer_image->height, 16);
    EXPECT_EQ(told.hot_x, 3);
    EXPECT_EQ(told.hot_y, 5);
    // Pixels lie row by row with alpha in the top byte. Row 2, column 1 is in the black half,
    // column 12 in the transparent one.
    EXPECT_EQ(told.pointer_image->pixels[2 * 16 + 1], 0xFF000000u);  // black
    EXPECT_EQ(told.pointer_image->pixels[2 * 16 + 12], 0x00000000u); // transparent
}

TEST_F(Desktop, WmSetCursorShowsTheClassCursorAndTheSizingArrows) {
    // Covers x 100 to 299 and y 100 to 199, so the points at 101, 198 and 298 below fall on its
    // sizing border.
    const HWND frame = CreateWindow("Rec", "f", WS_POPUP | WS_THICKFRAME | WS_VISIBLE, 100, 100,
                                    200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, frame,
                                   HMENU(1), HINSTANCE(), nullptr);
    ASSERT_TRUE(edit);
    using P = host::Pointer;
    struct Case {
        int x, y;
        P want;
    };
    const Case cases[] = {
        {101, 150, P::SizeWE},   {298, 150, P::SizeWE},   {150, 101, P::SizeNS},
        {101, 101, P::SizeNWSE}, {298, 198, P::SizeNWSE}, {298, 101, P::SizeNESW},
        {130, 130, P::IBeam},    {200, 170, P::Arrow}, // the frame's class has no cursor
    };
    for (const Case& c : cases) {
        raw_mouse_move(c.x, c.y);
        pump();
        ASSERT_FALSE(told.pointers.empty());
        // Only changes are told, so two points in a row with the same shape add nothing; the last
        // entry is still the pointer now shown.
        EXPECT_EQ(told.pointers.back(), c.want) << c.x << "," << c.y;
    }
}

// Keys whose characters the host types apart give those characters, not the US
// layout's; control characters still come from the keys.
TEST_F(Desktop, TheHostsTextReplacesTheKeysPrintableCharacters) {
    const HWND w = CreateWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
    SetFocus(w);
    watch({WM_CHAR});
    // With the third argument true, the key gives no printable character of its own and raw_char
    // supplies it. Without that, a US semicolon would appear beside 0xFC.
    raw_key(VK_OEM_1, true, true); // the key a German layout types u-umlaut with
    raw_char(0xFC);
    raw_key(VK_OEM_1, false, true);
    raw_key(VK_RETURN, true, true);
    raw_key(VK_RETURN, false, true);
    raw_key(VK_CONTROL, true, true);
    // Ctrl+C is a control character, so the key itself gives 0x03 although its text comes from the
    // host.
    raw_key('C', true, true);
    raw_key('C', false, true);
    raw_key(VK_CONTROL, false, true);
    raw_key('Q', true); // from a script: the US layout's character
    raw_key('Q', false);
    pump();
    std::vector<WPARAM> chars;
    for (const Logged& l : recorder().of(WM_CHAR)) {
        chars.push_back(l.wParam);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xFC, '\r', 0x03, 'q'}));
}

TEST_F(Desktop, ClipCursorKeepsThePointerInsideForEveryKindOfMouseInput) {
    const HWND w = CreateWindow("Rec", "w", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU(),
                                HINSTANCE(), nullptr);
    pump();
    RECT r;
    // With no clip set, the rectangle is the whole screen.
    GetClipCursor(&r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN)}));
    SetCursorPos(5, 5);
    // Right and bottom are exclusive, so the farthest place the pointer can reach is (99, 79).
    const RECT keep{50, 40, 100, 80};
    ClipCursor(&keep);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{50, 40})) << "moved inside at once";
    GetClipCursor(&r);
    EXPECT_TRUE(EqualRect(&r, &keep));

    watch({WM_MOUSEMOVE, WM_LBUTTONDOWN});
    // The host's pointer, a script's (raw input) and SetCursorPos alike.
    told.events.push_back({host::RawEvent::Kind::MouseMove, 0, "", false, 0, 200, 10});
    // A button event brings a position of its own: (20, 150) is brought to (50, 79), and the press
    // is reported there, not where the host put it.
    told.events.push_back({host::RawEvent::Kind::MouseButton, 0, "", true, 0, 20, 150});
    pump_host_events();
    pump();
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{50, 79}));
    ASSERT_FALSE(recorder().of(WM_LBUTTONDOWN).empty());
    // The window is a popup at (0, 0) with no frame, so client and screen coordinates are the
    // same.
    EXPECT_EQ(recorder().of(WM_LBUTTONDOWN).back().lParam, MAKELPARAM(50, 79));
    for (const Logged& l : recorder().of(WM_MOUSEMOVE)) {
        const POINT at{LOWORD(l.lParam), HIWORD(l.lParam)};
        EXPECT_TRUE(PtInRect(&keep, at)) << at.x << "," << at.y;
    }
    raw_mouse_button(0, false);
    raw_mouse_move(500, 500);
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{99, 79}));
    SetCursorPos(70, 60);
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{70, 60}));

    // Cut to the screen; off it, one point at its corner; null frees it.
    const RECT wide{-20, 300, 5000, 5000};
    ClipCursor(&wide);
    GetClipCursor(&r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
              (std::vector<int>{0, 300, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN)}));
    // Wholly right of the screen, so what remains is the last column at y = 10.
    const RECT off{5000, 10, 6000, 20};
    ClipCursor(&off);
    SetCursorPos(0, 0);
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{GetSystemMetrics(SM_CXSCREEN) - 1, 10}));
    ClipCursor(nullptr);
    SetCursorPos(0, 0);
    GetCursorPos(&p);
    EXPECT_EQ((std::pair{p.x, p.y}), (std::pair{0, 0}));
    DestroyWindow(w);
}

TEST_F(Desktop, TheTitleFollowsTheActiveWindowAndTheIconIsTheMainWindows) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Iconic";
    wc.hIcon = LoadIcon(HINSTANCE(), IDI_APPLICATION);
    ASSERT_TRUE(RegisterClass(&wc));
    const HWND main = CreateWindow("Iconic", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                   100, HWND(), HMENU(), HINSTANCE(), nullptr);
    set_main_window(main);
    update_desktop_window();
    // The title is in the Windows code page, where FC, DF and 80 are u-umlaut, sharp s and the
    // euro sign. The host gets UTF-8, of two, two and three bytes. The literal is split because
    // the "e" would otherwise be read as one more hex digit.
    const HWND other = CreateWindow("Rec",
                                    "Gr\xFC\xDF"
                                    "e \x80",
                                    WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 50, main,
                                    HMENU(), HINSTANCE(), nullptr);
    SetActiveWindow(other);
    update_desktop_window();
    update_desktop_window(); // unchanged: nothing sent
    SetActiveWindow(main);
    update_desktop_window();
    // Four updates but three titles: the repeated one found nothing new.
    EXPECT_EQ(told.titles, (std::vector<std::string>{"Main",
                                                     "Gr\xC3\xBC\xC3\x9F"
                                                     "e \xE2\x82\xAC",
                                                     "Main"}));
    ASSERT_TRUE(told.icon);
    EXPECT_EQ(told.icon->width, 32);
    EXPECT_EQ(told.icon->pixels[0], 0u);                    // outside the drawn window: clear
    // Row 5, column 10 of the 32-wide image.
    EXPECT_EQ(told.icon->pixels[5 * 32 + 10], 0xFF000080u); // the caption bar, opaque
    set_main_window(HWND());
}

TEST_F(Desktop, TheClipboardsTextGoesBothWays) {
    const HWND w =
        CreateWindow("Rec", "w", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(), nullptr);
    // Copied elsewhere: LF lines in UTF-8, omega outside the code page.
    told.clipboard = "one\ntwo \xE2\x82\xAC \xCE\xA9";
    told.has_clipboard = true;
    std::string text;
    ASSERT_TRUE(clipboard_text(w, text));
    // LF becomes CR LF, the euro sign becomes 0x80, and omega, which the code page lacks, becomes
    // a question mark.
    EXPECT_EQ(text, "one\r\ntwo \x80 ?");
    // Text that came from the desktop has no window here as its owner.
    EXPECT_FALSE(GetClipboardOwner());

    // Set here: offered to the desktop when the clipboard closes.
    ASSERT_TRUE(set_clipboard_text(w, "a\r\n\xFC"));
    // The way out reverses both changes: CR LF to LF, and 0xFC to its two UTF-8 bytes.
    EXPECT_EQ(told.clipboard, "a\n\xC3\xBC");
    EXPECT_EQ(GetClipboardOwner(), w);
    // The desktop still holds our own text: the clipboard keeps its owner.
    ASSERT_TRUE(clipboard_text(w, text));
    EXPECT_EQ(text, "a\r\n\xFC");
    EXPECT_EQ(GetClipboardOwner(), w);

    // A format other than text stays inside; copying elsewhere replaces it.
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    // Only the presence of the format is tested, so what the block contains does not matter.
    SetClipboardData(CF_BITMAP, HANDLE(GlobalAlloc(GMEM_MOVEABLE, 4).value()));
    CloseClipboard();
    EXPECT_EQ(told.clipboard, "a\n\xC3\xBC");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    // Nothing announces this change. The next query compares the desktop's text, finds it new and
    // drops the bitmap.
    told.clipboard = "new";
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    ASSERT_TRUE(clipboard_text(w, text));
    EXPECT_EQ(text, "new");
}

TEST_F(Desktop, ClipboardFormatsShareTheRegisteredNumbers) {
    const UINT rich = RegisterClipboardFormat("Rich Text");
    // Registered names get numbers from 0xC000 up, above the predefined formats.
    EXPECT_GE(rich, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("RICH text"), rich);
    // Formats and window messages draw on one table that ignores case, so the same name gives the
    // same number in both.
    EXPECT_EQ(RegisterWindowMessage("rich text"), rich);
    EXPECT_NE(RegisterClipboardFormat("Other"), rich);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
}

// Viewers that keep the chain as the classic ones do: each passes
// WM_DRAWCLIPBOARD on to its next, and WM_CHANGECBCHAIN until it reaches the
// window before the one leaving.
TEST_F(Desktop, TheViewerChainHearsOfEveryChangeAndMendsItselfAsViewersLeave) {
    std::map<WORD, HWND> nexts;
    // Returns a reference, so that it can be assigned to; a window not seen before gets a null
    // next.
    auto next_of = [&](HWND h) -> HWND& { return nexts[static_cast<WORD>(h)]; };
    std::vector<std::pair<HWND, UINT>> heard;
    recorder().on_message = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& r) {
        r = 0;
        if (msg == WM_DRAWCLIPBOARD) {
            // Noted before it is passed on, so the list shows the order of the chain from its
            // head.
            heard.emplace_back(h, msg);
            if (next_of(h))
                SendMessage(next_of(h), msg, wParam, lParam);
            return true;
        }
        if (msg == WM_CHANGECBCHAIN) {
            heard.emplace_back(h, msg);
            // When the one leaving is this window's next, the link skips to the window after it,
            // given in the low word of lParam, and the message stops here. Otherwise it goes
            // further down the chain.
            if (HWND(static_cast<WORD>(wParam)) == next_of(h))
                next_of(h) = HWND(LOWORD(lParam));
            else if (next_of(h))
                SendMessage(next_of(h), msg, wParam, lParam);
            return true;
        }
        return false;
    };
    auto make = [] {
        return CreateWindow("Rec", "v", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), HINSTANCE(),
                            nullptr);
    };
    const HWND a = make(), b = make(), c = make();
    using Heard = std::vector<std::pair<HWND, UINT>>;
    EXPECT_FALSE(GetClipboardViewer());
    // A handle that names no window is refused, and the chain stays empty, as the null next of a
    // shows below.
    EXPECT_FALSE(SetClipboardViewer(HWND(static_cast<WORD>(0x7FF0))));
    // Each newcomer becomes the head and gets the former head as its next, so the order ends as c,
    // b, a.
    next_of(a) = SetClipboardViewer(a);
    next_of(b) = SetClipboardViewer(b);
    next_of(c) = SetClipboardViewer(c);
    EXPECT_EQ(GetClipboardViewer(), c);
    EXPECT_EQ(next_of(c), b);
    EXPECT_EQ(next_of(a), HWND());
    // Joining tells the newcomer, before it knows its next.
    EXPECT_EQ(heard, (Heard{{a, WM_DRAWCLIPBOARD}, {b, WM_DRAWCLIPBOARD}, {c, WM_DRAWCLIPBOARD}}));

    auto change = [&] {
        heard.clear();
        // ASSERT_TRUE leaves only this lambda when it fails; the test goes on and the comparison
        // after the call fails too.
        ASSERT_TRUE(OpenClipboard(a));
        EmptyClipboard();
        SetClipboardData(CF_BITMAP, HANDLE(GlobalAlloc(GMEM_MOVEABLE, 4).value()));
        CloseClipboard();
    };
    change();
    EXPECT_EQ(heard, (Heard{{c, WM_DRAWCLIPBOARD}, {b, WM_DRAWCLIPBOARD}, {a, WM_DRAWCLIPBOARD}}));
    // Opened and closed without a change: nobody hears of it.
    heard.clear();
    ASSERT_TRUE(OpenClipboard(a));
    CloseClipboard();
    EXPECT_TRUE(heard.empty());

    // The middle viewer leaves: the head passes the news to b's predecessor, c.
    heard.clear();
    EXPECT_TRUE(ChangeClipboardChain(b, next_of(b)));
    // Only c hears of it: b was its next, so it mends its link and passes nothing to a.
    EXPECT_EQ(heard, (Heard{{c, WM_CHANGECBCHAIN}}));
    EXPECT_EQ(next_of(c), a);
    change();
    EXPECT_EQ(heard, (Heard{{c, WM_DRAWCLIPBOARD}, {a, WM_DRAWCLIPBOARD}}));
    // The head leaves: its next becomes the head, no message needed.
    heard.clear();
    EXPECT_TRUE(ChangeClipboardChain(c, next_of(c)));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(GetClipboardViewer(), a);
    change();
    EXPECT_EQ(heard, (Heard{{a, WM_DRAWCLIPBOARD}}));
    // The last viewer leaves with no next, so the chain is empty again. A null window, tried
    // below, is refused.
    EXPECT_TRUE(ChangeClipboardChain(a, HWND()));
    EXPECT_FALSE(GetClipboardViewer());
    EXPECT_FALSE(ChangeClipboardChain(HWND(), a));
}

} // namespace
} // namespace corvane::user::test
