// The script driver: key names, every command through a real message loop,
// modal loops driven from the script, errors with line numbers, the tree JSON.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvane/host/host.h"
#include "corvane/script/script.h"
#include "corvane/user/tree.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

using Script = UserTest;

// Feeds script text to the driver, lets a plain message loop carry it out, then compares what the
// recording windows received, the exit code and the failure flag. A test sets up windows and
// hooks, calls load_script, and only then run_loop, which pumps until WM_QUIT and returns that
// message's wParam, so 0 and 2 below are exit codes. The tests of key names and of the tree JSON
// call their functions directly and need no loop.
int run_loop() {
    MSG m;
    while (GetMessage(&m, HWND(), 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return static_cast<int>(m.wParam);
}

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, so a
// missing tree shows up as a failed search.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Call it only from a running test, since current_test_info() is null outside one. An existing
// directory is reused as it is, with its old files.
std::filesystem::path temp_dir() {
    auto d =
        std::filesystem::temp_directory_path() /
        ("corvane_script_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(d);
    return d;
}

TEST(KeySpecs, NamesAndModifiers) {
    struct Case {
        const char* keys;
        bool ok;
        UINT vk;
        bool ctrl, shift, alt;
    };
    // A modifier named alone is the key itself: "alt" gives VK_MENU with the alt flag off. A
    // symbol carries the Shift it needs, so "?" is VK_OEM_2 with shift on. "ctrl+" fails because
    // no key follows the modifier.
    const Case cases[] = {
        {"ctrl+tab", true, VK_TAB, true, false, false},
        {"ctrl+shift+tab", true, VK_TAB, true, true, false},
        {"alt+d", true, 'D', false, false, true},
        {"esc", true, VK_ESCAPE, false, false, false},
        {"return", true, VK_RETURN, false, false, false},
        {"f6", true, VK_F6, false, false, false},
        {"F12", true, VK_F12, false, false, false},
        {"shift+insert", true, VK_INSERT, false, true, false},
        {"7", true, '7', false, false, false},
        {"alt", true, VK_MENU, false, false, false},
        {"?", true, VK_OEM_2, false, true, false},
        {"pgdn", true, VK_NEXT, false, false, false},
        {"f13", false, 0, false, false, false},
        {"ctrl+", false, 0, false, false, false},
        {"hyper+a", false, 0, false, false, false},
        {"nosuchkey", false, 0, false, false, false},
    };
    for (const Case& k : cases) {
        // A fresh spec for each case, so modifiers left from the case before can't hide a flag
        // that was not set.
        KeySpec s;
        EXPECT_EQ(parse_key_spec(k.keys, s), k.ok) << k.keys;
        // For a refused name only the return value is checked; what the spec then holds is left
        // open.
        if (!k.ok) {
            continue;
        }
        EXPECT_EQ(s.vk, k.vk) << k.keys;
        EXPECT_EQ(s.ctrl, k.ctrl) << k.keys;
        EXPECT_EQ(s.shift, k.shift) << k.keys;
        EXPECT_EQ(s.alt, k.alt) << k.keys;
    }
}

TEST_F(Script, EveryCommandReachesTheProgramThroughItsMessageLoop) {
    const HWND main = top("Main", 0, 0, 300, 200);
    const HWND c = child(main, 5, 10, 10, 100, 50, WS_CHILD | WS_VISIBLE, "RecDbl");
    // The script later waits 700, room for ticks at 300 and 600 but not 900, which fits the two
    // timer entries expected.
    SetTimer(main, 3, 300, nullptr);
    const auto dir = temp_dir();
    std::vector<std::string> events;
    // Kinds of message not named in the switch return before the push, so paints, moves and key
    // releases stay out of the list.
    recorder().on_message = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        char buf[64];
        switch (msg) {
        case WM_KEYDOWN:
            std::snprintf(buf, sizeof buf, "down %02X ctrl=%d", static_cast<unsigned>(wParam),
                          GetKeyState(VK_CONTROL) < 0);
            break;
        case WM_CHAR:
            std::snprintf(buf, sizeof buf, "char %c", static_cast<char>(wParam));
            break;
        case WM_LBUTTONDOWN:
            std::snprintf(buf, sizeof buf, "ldown %s", h == c ? "c" : "main");
            break;
        case WM_LBUTTONDBLCLK:
            std::snprintf(buf, sizeof buf, "ldbl");
            break;
        case WM_RBUTTONDOWN:
            std::snprintf(buf, sizeof buf, "rdown");
            break;
        case WM_COMMAND:
            std::snprintf(buf, sizeof buf, "command %u", wParam);
            break;
        case WM_TIMER:
            std::snprintf(buf, sizeof buf, "timer");
            break;
        default:
            return false;
        }
        events.push_back(buf);
        return false;
    };
    // Script coordinates are screen coordinates. Starting from the child's client origin keeps the
    // presses inside it wherever its parent's frame puts it.
    POINT o{0, 0};
    ClientToScreen(c, &o);
    std::ostringstream s;
    // The expected list follows these lines in order. "repeat a 2" means one press and two
    // repeats, so three pairs of down and char. The first press of dblclick arrives as a plain
    // down, not as the second half of the click before it. The drag adds one down, in the child
    // where it starts. Nothing is expected from "key esc", because quit comes first.
    s << "# a comment, then a blank line\n\n"
      << "key ctrl+tab\n"
      << "down shift\n"
      << "type Hi!\n"
      << "up shift\n"
      << "repeat a 2\n"
      << "click " << o.x + 1 << " " << o.y + 1 << "\n"
      << "dblclick " << o.x + 2 << " " << o.y + 2 << "\n"
      << "rclick " << o.x + 3 << " " << o.y + 3 << "\n"
      << "move 200 150\n"
      << "drag " << o.x + 1 << " " << o.y + 1 << " 250 150\n"
      << "command 1234\n"
      << "wait\n"
      << "wait 700\n"
      << "shot " << (dir / "screen.png").string() << "\n"
      << "shotwin " << (dir / "win.png").string() << "\n"
      << "tree " << (dir / "tree.json").string() << "\n"
      << "quit\n"
      << "key esc\n";
    load_script(s.str(), "test");
    EXPECT_EQ(run_loop(), 0);
    EXPECT_FALSE(script_failed());
    // Typing presses Shift for capitals and symbols and lets it go after each.
    const std::vector<std::string> want = {
        "down 11 ctrl=1", "down 09 ctrl=1", "down 10 ctrl=0", "down 10 ctrl=0", "down 48 ctrl=0",
        "char H",         "down 49 ctrl=0", "char i",         "down 10 ctrl=0", "down 31 ctrl=0",
        "char !",         "down 41 ctrl=0", "char a",         "down 41 ctrl=0", "char a",
        "down 41 ctrl=0", "char a",         "ldown c",        "ldown c",        "ldbl",
        "rdown",          "ldown c",        "command 1234",   "timer",          "timer"};
    EXPECT_EQ(events, want);

    gdi::Surface shot, win;
    std::string error;
    ASSERT_TRUE(host::read_png((dir / "screen.png").string(), shot, error)) << error;
    // Comparing with the live screen works because the lines after "shot" only write files and
    // quit, so nothing should be drawn in between.
    EXPECT_EQ(shot.pixels(), gdi::screen().pixels());
    ASSERT_TRUE(host::read_png((dir / "win.png").string(), win, error)) << error;
    // The main window's size from its creation, which shows that shotwin takes that window and not
    // the whole screen.
    EXPECT_EQ(win.width(), 300);
    EXPECT_EQ(win.height(), 200);
    const std::string tree = slurp(dir / "tree.json");
    EXPECT_NE(tree.find("\"text\": \"Main\""), std::string::npos);
    EXPECT_NE(tree.find("\"id\": 5"), std::string::npos);
    // Reached only when both pictures could be read: a failed ASSERT returns earlier and leaves
    // the files for inspection.
    std::filesystem::remove_all(dir);
}

TEST_F(Script, ModalLoopsAreScriptedFromInside) {
    const HWND main = top("Main", 0, 0, 300, 200);
    int inner_keys = 0;
    bool done = false;
    recorder().on_message = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
        if (msg == WM_COMMAND && wParam == 1 && h == main) {
            // A modal loop of its own, as a dialog has.
            MSG m;
            // The flag is tested before GetMessage, so after Esc nothing more is fetched here and
            // "key y" is left for the outer loop.
            while (!done && GetMessage(&m, HWND(), 0, 0)) {
                if (m.message == WM_KEYDOWN) {
                    ++inner_keys;
                    done = m.wParam == VK_ESCAPE;
                    // Skipping the dispatch keeps x and Esc away from the window, and so out of
                    // its log.
                    continue;
                }
                DispatchMessage(&m);
            }
            // Here done is still false only if GetMessage returned 0, which means this loop
            // swallowed WM_QUIT. It has to be posted again or the outer loop would go on waiting.
            if (!done) {
                PostQuitMessage(static_cast<int>(m.wParam)); // handed on
            }
        }
        return false;
    };
    // The driver must go on to the next lines while "command 1" is still being handled. If it
    // waited for the command to return, Esc would never arrive and the inner loop would not end.
    load_script("command 1\nkey x\nkey esc\nkey y\n", "modal");
    watch({WM_KEYDOWN});
    EXPECT_EQ(run_loop(), 0);
    EXPECT_EQ(inner_keys, 2);
    ASSERT_EQ(recorder().log.size(), 1u); // only the key after the loop ended reached the window
    EXPECT_EQ(recorder().log[0].wParam, static_cast<WPARAM>('Y'));
}

TEST_F(Script, ABadLineIsReportedWithItsNumberAndStopsTheScript) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"key nosuchkey", "unknown key 'nosuchkey'"},
        {"click 10", "usage: click X Y"},
        {"click a 5", "bad x 'a'"},
        {"wait -5", "bad time '-5'"},
        {"repeat a x", "bad count 'x'"},
        {"shotwin /nonexistent/dir/x.png", "cannot write /nonexistent/dir/x.png"},
        {"menu File/Open", "menu: menu: the main window has no menu"},
    };
    for (const Case& k : cases) {
        // One test runs all cases, so the fixture is reset by hand. TearDown comes first to match
        // the SetUp already done by the framework, whose final TearDown matches the last SetUp
        // here. Each case thus starts with an empty log.
        TearDown();
        SetUp();
        top("Main", 0, 0, 100, 100);
        watch({WM_KEYDOWN});
        load_script(std::string("# first\nkey a\n") + k.line + "\nkey b\n", "bad");
        ::testing::internal::CaptureStderr();
        // Capture starts after the script is loaded, so the error has to be printed while the loop
        // runs, not by load_script.
        const int status = run_loop();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string("script:3: error: ") + k.error + "\n") << k.line;
        EXPECT_TRUE(script_failed());
        EXPECT_EQ(status, 2);
        ASSERT_EQ(recorder().log.size(), 1u) << k.line; // "key b" never ran
    }
}

TEST_F(Script, AHeadlessScriptThatEndsWithoutQuitEndsTheProgram) {
    top("Main", 0, 0, 100, 100);
    load_script("key a\n", "end");
    // Nothing in the test posts WM_QUIT, so if the driver stopped doing so at the script's end,
    // this call would hang instead of failing.
    EXPECT_EQ(run_loop(), 0);
    EXPECT_FALSE(script_active());
    EXPECT_FALSE(script_failed());
}

TEST_F(Script, TheTreeListsWindowsTopmostFirstWithTheirFields) {
    const HWND a = top("A", 10, 20, 100, 50, WS_POPUP | WS_VISIBLE);
    const HWND b = top("B\x01x", 0, 0, 10, 10, WS_POPUP);
    const HWND c = child(a, 7, 1, 2, 3, 4, WS_CHILD | WS_DISABLED);
    // Fields are registered by class name, so only the RecDbl child shows them, between "enabled"
    // and "children". The quotes in the second item test the escaping.
    register_tree_fields("RecDbl", [](HWND, TreeFields& f) {
        f.add_int("n", 3);
        f.add_strings("items", {"x", "\"y\""});
    });
    const HWND d = child(a, 8, 0, 0, 5, 5, WS_CHILD | WS_VISIBLE, "RecDbl");
    MessageBeep(0);
    const std::string json = window_tree_json();
    // Handle values are not fixed, so they are spliced into the expected text.
    const auto h = [](HWND w) { return std::to_string(w.value()); };
    // Rects are left, top, right, bottom on the screen: the first child, at 1,2 in a parent at
    // 10,20 and sized 3 by 4, gives 11, 22, 14, 26. Siblings stand in creation order here, unlike
    // the two top-level windows. The comparison is exact, spaces and line ends included.
    const std::string want =
        "{\"beeps\": 1, \"focus\": " + h(a) + ", \"active\": " + h(a) + ", \"windows\": [\n" +
        "  {\"hwnd\": " + h(b) +
        ", \"class\": \"Rec\", \"text\": \"B\\u0001x\", \"id\": 0, \"style\": \"0x80000000\", "
        "\"rect\": [0, 0, 10, 10], \"visible\": false, \"enabled\": true, \"children\": []},\n" +
        "  {\"hwnd\": " + h(a) +
        ", \"class\": \"Rec\", \"text\": \"A\", \"id\": 0, \"style\": \"0x90000000\", \"rect\": "
        "[10, 20, 110, 70], \"visible\": true, \"enabled\": true, \"children\": [\n" +
        "    {\"hwnd\": " + h(c) +
        ", \"class\": \"Rec\", \"text\": \"\", \"id\": 7, \"style\": \"0x48000000\", \"rect\": "
        "[11, 22, 14, 26], \"visible\": false, \"enabled\": false, \"children\": []},\n" +
        "    {\"hwnd\": " + h(d) +
        ", \"class\": \"RecDbl\", \"text\": \"\", \"id\": 8, \"style\": \"0x50000000\", \"rect\": "
        "[10, 20, 15, 25], \"visible\": true, \"enabled\": true, \"n\": 3, \"items\": [\"x\", "
        "\"\\\"y\\\"\"], \"children\": []}\n" +
        "  ]}\n]}\n";
    EXPECT_EQ(json, want);
}

} // namespace
} // namespace corvane::user::test
