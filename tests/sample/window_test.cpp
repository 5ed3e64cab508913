// crvn_sam in a real SDL window on an X server (Xvfb), driven by real X
// input from xdotool: the menu opened with the mouse, tabs switched by click
// and by Ctrl+Tab, text typed, OK pressed. The program reads its script from
// a pipe, so the test can ask for the window tree at any moment, and the X
// server keeps its screen in a file, so the test can compare what the window
// shows with the headless rendering of the same steps.
//
// Skipped, with a message, where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"

#include "driver.h"
#include "golden.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool on_path(const char* tool) {
    return run_program({"/bin/sh", "-c", std::string("command -v ") + tool}, {}).exit_code == 0;
}

// The screen of an X server started with -fbdir: an XWD file that the server
// keeps up to date. Reads the rectangle at (x, y) of the given size.
bool read_xwd(const fs::path& file, int x, int y, int width, int height, gdi::Surface& out) {
    const std::string data = read_file(file);
    const auto word = [&](std::size_t index) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * index;
        return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    };
    if (data.size() < 100) {
        return false;
    }
    const std::uint32_t header = word(0), screen_w = word(4), screen_h = word(5);
    const std::uint32_t bits = word(11), line = word(12), colours = word(19);
    const std::size_t pixels = header + colours * 12;
    if (bits != 32 || x < 0 || y < 0 || x + width > static_cast<int>(screen_w) ||
        y + height > static_cast<int>(screen_h) || data.size() < pixels + line * screen_h) {
        return false;
    }
    out.resize(width, height);
    for (int row = 0; row < height; ++row) {
        const auto* src = reinterpret_cast<const unsigned char*>(data.data()) + pixels +
                          static_cast<std::size_t>(y + row) * line + 4 * x;
        for (int col = 0; col < width; ++col) {
            const unsigned char* p = src + 4 * col; // little-endian 0x00RRGGBB
            out.row(row)[col] = static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        }
    }
    return true;
}

// An X server, a program (crvn_sam unless told) in a window on it, and the
// pipe that feeds its script. `layout`: the server's keyboard layout.
class RealWindowSession {
public:
    explicit RealWindowSession(fs::path exe = sample_exe(), const std::string& layout = "")
        : exe_(std::move(exe)) {
        start_server();
        if (display_.empty()) {
            return;
        }
        if (!layout.empty() && on_x({"setxkbmap", layout}).exit_code != 0) {
            return;
        }
        start_program();
        const RunResult found =
            xdo({"search", "--sync", "--class", "^" + exe_.filename().string() + "$"}, 20);
        window_ = found.out.substr(0, found.out.find('\n'));
        const RunResult geometry = xdo({"getwindowgeometry", "--shell", window_});
        for (const char* key : {"X=", "Y="}) {
            const std::size_t at = geometry.out.find(std::string("\n") + key);
            const int value = at == std::string::npos ? -1 : std::stoi(geometry.out.substr(at + 3));
            (key[0] == 'X' ? origin_.x : origin_.y) = value;
        }
        xdo({"windowfocus", "--sync", window_});
    }

    ~RealWindowSession() {
        if (program_ > 0) {
            send("quit");
            for (int i = 0; i < 200 && waitpid(program_, nullptr, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(10ms);
            }
            kill(program_, SIGKILL);
            waitpid(program_, nullptr, 0);
        }
        stop_ = true;
        if (feeder_.joinable()) {
            feeder_.join();
        }
        if (script_fd_ >= 0) {
            close(script_fd_);
        }
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    bool ready() const { return !window_.empty() && origin_.x >= 0 && origin_.y >= 0; }
    std::string log() const { return fs::exists(log_) ? read_file(log_) : std::string(); }

    // Real input through the X server, at screen positions of the platform.
    void click(Point p) {
        xdo({"mousemove", "--sync", std::to_string(origin_.x + p.x),
             std::to_string(origin_.y + p.y), "click", "1"});
    }
    void key(const std::string& keys) { xdo({"key", "--delay", "40", keys}); }
    void type(const std::string& text) { xdo({"type", "--delay", "40", text}); }
    // A line for the program's script.
    void send(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(line);
    }

    // The window's title as the X server has it, once it reads `want` (or
    // as it is after 10 s).
    std::string title_when(const std::string& want) {
        std::string title;
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline && title != want;
             std::this_thread::sleep_for(20ms)) {
            title = xdo({"getwindowname", window_}).out;
            if (!title.empty() && title.back() == '\n') {
                title.pop_back();
            }
        }
        return title;
    }

    // A command line (a shell's, for pipes) run against the X server.
    RunResult on_x(std::vector<std::string> args, int timeout_s = 10) {
        args.insert(args.begin(), "/usr/bin/env");
        return run_program(args, {"DISPLAY=" + display_}, timeout_s);
    }

    // The window tree, once it satisfies `until` (or the last one after 10 s).
    Json tree_when(const std::function<bool(const Json&)>& until) {
        Json tree;
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline;) {
            const fs::path file = run_.path("tree" + std::to_string(++trees_) + ".json");
            send("tree " + file.string());
            for (int i = 0; i < 200; ++i) {
                std::this_thread::sleep_for(10ms);
                try {
                    if (fs::exists(file)) {
                        tree = Json::parse(read_file(file));
                        break;
                    }
                } catch (const std::exception&) {
                    // Still being written.
                }
            }
            if (until(tree)) {
                return tree;
            }
        }
        return tree;
    }

    // The window's 640 x 480 pixels as the X server shows them, once they
    // equal the PNG `expected` (or as they are after 10 s).
    ::testing::AssertionResult shows(const fs::path& expected) {
        const fs::path shot = run_.path("x-screen.png");
        ::testing::AssertionResult same = ::testing::AssertionFailure() << "no screen read";
        for (auto deadline = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(50ms)) {
            gdi::Surface screen;
            std::string error;
            if (!read_xwd(fb_dir_ / "Xvfb_screen0", origin_.x, origin_.y, 640, 480, screen) ||
                !host::write_png(screen, shot.string(), error)) {
                continue;
            }
            same = same_pixels(shot, expected);
            if (same) {
                break;
            }
        }
        return same;
    }

    const SampleRun& scratch() const { return run_; }

private:
    fs::path exe_;
    SampleRun run_;
    fs::path fb_dir_ = run_.path("fb");
    fs::path log_ = run_.path("crvn_sam.log");
    std::string display_;
    std::string window_;
    Point origin_{-1, -1};
    pid_t server_ = -1;
    pid_t program_ = -1;
    int script_fd_ = -1;
    int trees_ = 0;
    std::mutex mutex_;
    std::deque<std::string> pending_;
    std::atomic<bool> stop_{false};
    std::thread feeder_;

    RunResult xdo(std::vector<std::string> args, int timeout_s = 10) {
        args.insert(args.begin(), "xdotool");
        return on_x(args, timeout_s);
    }

    // Xvfb picks a free display and names it on the pipe once it accepts clients.
    void start_server() {
        fs::create_directories(fb_dir_);
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        server_ = fork();
        if (server_ == 0) {
            close(ready[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-fbdir", fb_dir_.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        std::string number;
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(ready[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }

    // The script comes from a pipe: a line "wait 20" every 20 ms keeps the
    // program's loop turning between the test's own lines.
    void start_program() {
        int script[2];
        if (pipe(script) != 0) {
            return;
        }
        program_ = fork();
        if (program_ == 0) {
            dup2(script[0], 0);
            close(script[0]);
            close(script[1]);
            const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("XDG_CONFIG_HOME", run_.config_dir().c_str(), 1);
            const std::string exe = exe_.string();
            execl(exe.c_str(), exe.c_str(), "--scale", "1", "--script", "-",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(script[0]);
        script_fd_ = script[1];
        signal(SIGPIPE, SIG_IGN);
        feeder_ = std::thread([this] {
            while (!stop_) {
                std::string line = "wait 20";
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    if (!pending_.empty()) {
                        line = pending_.front();
                        pending_.pop_front();
                    }
                }
                line += "\n";
                if (write(script_fd_, line.data(), line.size()) < 0) {
                    return;
                }
                std::this_thread::sleep_for(20ms);
            }
        });
    }
};

// The first control with this id in the topmost sample dialog.
const Json& control_of(const Json& tree, int id) {
    static const Json none;
    std::vector<const Json*> dialogs = top_levels(tree, "Corvane Dialog");
    const Json* c = dialogs.empty() ? nullptr : find_first(*dialogs.front(), with_id(id));
    return c != nullptr ? *c : none;
}

// The Dialog menu's popup under the menu bar, as the platform draws it.
constexpr Point kDialogMenu{113, 32};
constexpr Point kModalItem{200, 51};

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!on_path("Xvfb") || !on_path("xdotool")) {
            GTEST_SKIP() << "Xvfb or xdotool is not installed, so the real-window tests do not "
                            "run here (scripts/install-deps.sh installs both)";
        }
    }
};

TEST_F(RealWindow, MouseAndKeyboardFillTheStatusLines) {
    RealWindowSession x;
    ASSERT_TRUE(x.ready()) << "no window on the X server\n" << x.log();
    const Json start = x.tree_when([](const Json& t) { return t["windows"].array().size() == 1; });
    ASSERT_EQ(start["windows"].array().size(), 1u) << x.log();
    const int beeps_at_start = static_cast<int>(start["beeps"].number());

    x.click(kDialogMenu);
    x.click(kModalItem);
    const auto dialog_on = [](int tab) {
        return [tab](const Json& t) {
            std::vector<const Json*> dialogs = top_levels(t, "Corvane Dialog");
            if (dialogs.empty()) {
                return false;
            }
            const WindowPred marks[] = {with_id(109), with_id(103), with_id(105)};
            const Json* mark = find_first(*dialogs.front(), marks[tab]);
            return mark != nullptr && visible(*mark);
        };
    };
    // The dialog opens on "About..."; a click brings "Check Boxes".
    x.click(modal_tab(kCheckTab, kAboutTab));
    ASSERT_TRUE(dialog_on(kCheckTab)(x.tree_when(dialog_on(kCheckTab)))) << x.log();
    x.click(kCheck1);
    x.click(kCheck3);
    x.key("ctrl+Tab");
    ASSERT_TRUE(dialog_on(kEditTab)(x.tree_when(dialog_on(kEditTab))));

    x.click(kModalEdit);
    x.key("Home");
    x.key("shift+End");
    x.type("a1 B");
    const auto edit_reads_aB = [](const Json& t) {
        std::vector<const Json*> dialogs = top_levels(t, "Corvane Dialog");
        if (dialogs.empty()) {
            return false;
        }
        const Json* edit = find_first(*dialogs.front(), with_id(105));
        return edit != nullptr && text_of(*edit) == "aB";
    };
    const Json typed = x.tree_when(edit_reads_aB);
    ASSERT_TRUE(edit_reads_aB(typed))
        << "the edit control reads \"" << text_of(control_of(typed, 105)) << "\"";
    EXPECT_EQ(typed["beeps"].number(), beeps_at_start + 2);

    x.click(kModalOK);
    const Json closed =
        x.tree_when([](const Json& t) { return top_levels(t, "Corvane Dialog").empty(); });
    EXPECT_TRUE(top_levels(closed, "Corvane Dialog").empty());

    // The same steps headless give the frame the real window shows.
    SampleRun headless;
    const RunResult ran = headless.run(Script()
                                           .click(kDialogMenu)
                                           .click(kModalItem)
                                           .click(modal_tab(kCheckTab, kAboutTab))
                                           .click(kCheck1)
                                           .click(kCheck3)
                                           .key("ctrl+tab")
                                           .click(kModalEdit)
                                           .key("home")
                                           .key("shift+end")
                                           .type("a1 B")
                                           .click(kModalOK)
                                           .shot("expected.png")
                                           .quit()
                                           .text());
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_TRUE(x.shows(headless.path("expected.png")));
}

TEST_F(RealWindow, TheKeyboardAloneOpensAndEndsTheModelessDialog) {
    RealWindowSession x;
    ASSERT_TRUE(x.ready()) << "no window on the X server\n" << x.log();
    x.tree_when([](const Json& t) { return t["windows"].array().size() == 1; });

    // Alt+D opens the Dialog menu, M its modeless item.
    x.key("alt+d");
    x.key("m");
    const auto open_on = [](int mark_id) {
        return [mark_id](const Json& t) {
            std::vector<const Json*> dialogs = top_levels(t, "Corvane Dialog");
            const Json* mark =
                dialogs.empty() ? nullptr : find_first(*dialogs.front(), with_id(mark_id));
            return mark != nullptr && visible(*mark);
        };
    };
    ASSERT_TRUE(open_on(105)(x.tree_when(open_on(105)))) << x.log();
    // Ctrl+Shift+Tab twice: from "Edit Control" back to "Radio Buttons".
    x.key("ctrl+shift+Tab");
    x.key("ctrl+shift+Tab");
    ASSERT_TRUE(open_on(109)(x.tree_when(open_on(109))));
    x.key("Escape");
    const Json closed =
        x.tree_when([](const Json& t) { return top_levels(t, "Corvane Dialog").empty(); });
    EXPECT_TRUE(top_levels(closed, "Corvane Dialog").empty());
}

// The program on the desktop: the title follows the active window, keys typed
// through a German layout (a dead key among them) give their characters, and
// the clipboard's text goes out to other programs and comes in from them.
TEST_F(RealWindow, TheWindowJoinsTheDesktop) {
    if (!on_path("xclip") || !on_path("setxkbmap")) {
        GTEST_SKIP()
            << "xclip or setxkbmap is not installed (scripts/install-deps.sh installs both)";
    }
    RealWindowSession x(DIALOGS_DEMO_EXE, "de");
    ASSERT_TRUE(x.ready()) << "no window on the X server\n" << x.log();
    EXPECT_EQ(x.title_when("Dialogs Demo"), "Dialogs Demo");

    x.send("menu Dialog/Every Control...");
    const auto edit_reads = [](const std::string& want) {
        return [want](const Json& t) {
            std::vector<const Json*> dialogs = top_levels(t, "Every Control");
            const Json* edit =
                dialogs.empty() ? nullptr : find_first(*dialogs.front(), with_id(207));
            return edit != nullptr && text_of(*edit) == want;
        };
    };
    ASSERT_TRUE(edit_reads("Some text")(x.tree_when(edit_reads("Some text")))) << x.log();
    EXPECT_EQ(x.title_when("Every Control"), "Every Control");

    // Alt+E: the edit after the "&Edit:" label, its text selected. The dead
    // acute and e make é.
    x.key("alt+e");
    x.type("\xC3\xBC\xC3\x9F");
    x.key("dead_acute");
    x.key("e");
    const std::string typed = "\xFC\xDF\xE9"; // ANSI
    const Json after_typing = x.tree_when(edit_reads(typed));
    ASSERT_TRUE(edit_reads(typed)(after_typing))
        << "the edit reads \"" << text_of(*find_first(after_typing, with_id(207))) << "\"";

    x.key("shift+Home");
    x.key("ctrl+c");
    std::string copied;
    for (int i = 0; i < 100 && copied != "\xC3\xBC\xC3\x9F\xC3\xA9"; ++i) {
        std::this_thread::sleep_for(50ms);
        copied = x.on_x({"xclip", "-o", "-selection", "clipboard"}).out;
    }
    EXPECT_EQ(copied, "\xC3\xBC\xC3\x9F\xC3\xA9");

    // From outside: the euro sign is in the code page, omega is not.
    ASSERT_EQ(x.on_x({"/bin/sh", "-c",
                      "printf 'Gr\xC3\xBC\xC3\x9F"
                      "e \xE2\x82\xAC \xCE\xA9' | "
                      "xclip -i -selection clipboard >/dev/null 2>&1"})
                  .exit_code,
              0);
    x.key("shift+Home");
    x.key("ctrl+v");
    const std::string pasted = "Gr\xFC\xDF"
                               "e \x80 ?";
    const Json after_paste = x.tree_when(edit_reads(pasted));
    EXPECT_TRUE(edit_reads(pasted)(after_paste))
        << "the edit reads \"" << text_of(*find_first(after_paste, with_id(207))) << "\"";

    x.key("Escape");
    EXPECT_EQ(x.title_when("Dialogs Demo"), "Dialogs Demo");
}

} // namespace
} // namespace corvane::sample_test
