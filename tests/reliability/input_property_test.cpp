// Random input against the sample application in this process: keys with
// modifiers, clicks, double clicks, right clicks and drags anywhere on the
// screen (mostly on a window that can be seen), menu picks and posted
// commands, made from a seed as the program runs. After every step, with the
// queue idle, the window manager's rules must hold:
//   - no mouse or key message went to a disabled window or one inside it;
//   - the active window, when there is one, is enabled and visible;
//   - the focus is in the active window or nowhere, and never in a window
//     that is disabled or inside one;
//   - the screen shows what a full repaint from scratch paints.
// After the program quits, its windows, hooks, timers, GDI objects, global
// blocks and resources are back to their counts before it started.
//
// Each sequence runs in a child process forked from the started program, so
// every one starts from the same state, a crash or a sanitizer report fails
// only that sequence, and a failing one is cut down to a minimal sequence
// and printed as a script for `crvn_sam --headless --script FILE`.
//
// CORVANE_INPUT_SEQUENCES (default 2000, 400 under AddressSanitizer), CORVANE_INPUT_STEPS (steps
// per sequence, default 6), CORVANE_INPUT_SEED (the first seed, default 1) and CORVANE_INPUT_JOBS
// (children at once, default 1) make the long run of `make fuzz`; CORVANE_INPUT_SCREEN_EVERY checks
// the screen every N steps (default 4; 1 checks it after every step). CORVANE_INPUT_REPLAY=FILE
// runs the script in FILE instead, with the same checks; CORVANE_INPUT_SECONDS starts no sequence
// after that many seconds.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/gdi/surface.h"
#include "corvane/host/host.h"
#include "corvane/kernel/module.h"
#include "corvane/dialogs/control_look.h"
#include "corvane/user/platform.h"
#include "corvane/script/script.h"
#include "corvane/user/state.h"
#include "corvane/user/tree.h"
#include "reliability_util.h"
#include "stdafx.h"

#include "crvn_vw.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;

// A forked child costs several times as much under AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSequences = 400;
#else
constexpr long kSequences = 2000;
#endif

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// The counts after a run without input has quit: what the program's start
// and end leave by design (the classes, the shared icons, the dialog
// background brush that goes with the application object).
Counts g_baseline;
fs::path g_dir;

class SampleEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Profiles, and what a failure leaves to look at, go to a scratch folder.
        g_dir = fs::temp_directory_path() / ("input_property_" + std::to_string(getpid()));
        fs::create_directories(g_dir / "config");
        setenv("XDG_CONFIG_HOME", (g_dir / "config").c_str(), 1);
        ASSERT_TRUE(start_application("input_property_tests"));
        // The controls' brushes of the system colours are made once, when first
        // needed, and kept: all made now, they count in every run alike.
        for (int index = 0; index <= COLOR_BTNHIGHLIGHT; ++index) {
            corvane::user::sys_color_brush(index);
        }
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SampleEnvironment);

// ---- The child: one sequence of input and the checks after each step ----

std::string g_failure; // the first rule found broken
int g_screen_every = 4;
int g_step = 0;

// The first rule broken, with the window tree of that moment in failing_tree.json.
void fail(const std::string& what) {
    if (!g_failure.empty()) {
        return;
    }
    g_failure = what + " (after step " + std::to_string(g_step) + "; failing_tree.json)";
    std::ofstream(g_dir / "failing_tree.json") << corvane::user::window_tree_json();
}

std::string describe(HWND hwnd) {
    char text[64] = "";
    char cls[64] = "";
    GetWindowText(hwnd, text, sizeof text);
    GetClassName(hwnd, cls, sizeof cls);
    return std::string(cls) + " \"" + text + "\" #" + std::to_string(hwnd.value());
}

// The window or one of its ancestors up to its top-level window is disabled
// (GetParent of a top-level window answers its owner).
bool inside_disabled(HWND hwnd) {
    for (HWND w = hwnd; w; w = GetParent(w)) {
        if (!IsWindowEnabled(w)) {
            return true;
        }
        if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) {
            break;
        }
    }
    return false;
}

bool is_input(UINT msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP ||
           (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

HHOOK g_get_hook;

// Every message taken from the queue: input for a disabled window breaks the rule.
LRESULT CALLBACK WatchInput(int code, WPARAM wParam, LPARAM lParam) {
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && m && is_input(m->message) && m->hwnd &&
        IsWindow(m->hwnd) && inside_disabled(m->hwnd)) {
        char name[16];
        std::snprintf(name, sizeof name, "0x%04X", m->message);
        fail(std::string("input message ") + name + " went to " + describe(m->hwnd) +
             ", which is disabled or inside a disabled window");
    }
    return CallNextHookEx(g_get_hook, code, wParam, lParam);
}

void check_windows() {
    const HWND active = GetActiveWindow();
    if (active && (!IsWindowEnabled(active) || !IsWindowVisible(active))) {
        fail("the active window " + describe(active) + " is disabled or hidden");
    }
    const HWND focus = GetFocus();
    if (focus && (!active || (focus != active && !IsChild(active, focus)))) {
        fail("the focus " + describe(focus) + " is outside the active window");
    }
    if (focus && inside_disabled(focus)) {
        fail("the focus " + describe(focus) + " is in a disabled window");
    }
}

void check_screen() {
    // The caret blinks on its own: it is off for the comparison.
    const HWND caret_owner = GetFocus();
    HideCaret(caret_owner);
    static corvane::gdi::Surface seen; // kept: a fresh copy each time costs more than the check
    seen = corvane::gdi::screen();
    corvane::user::repaint_screen();
    const corvane::gdi::Surface& repainted = corvane::gdi::screen();
    if (seen.pixels() != repainted.pixels()) {
        int at = 0;
        while (seen.pixels()[static_cast<std::size_t>(at)] ==
               repainted.pixels()[static_cast<std::size_t>(at)]) {
            ++at;
        }
        const int x = at % repainted.width(), y = at / repainted.width();
        std::string error;
        corvane::host::write_png(seen, (g_dir / "screen_seen.png").string(), error);
        corvane::host::write_png(repainted, (g_dir / "screen_repainted.png").string(), error);
        fail(
            "the screen (screen_seen.png) differs from a full repaint (screen_repainted.png) at (" +
            std::to_string(x) + ", " + std::to_string(y) + ") in " +
            describe(WindowFromPoint(POINT{x, y})));
    }
    ShowCaret(caret_owner);
}

// The view's status lines as the last step left them. The modeless dialog's
// OK writes them without repainting the view, which shows them the next time
// it paints: the one part of the screen the sample leaves stale on purpose.
CString g_status[3];
bool g_view_stale = false;

CCrvn_samView* sample_view() {
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    return frame && IsWindow(frame->m_hWnd) ? dynamic_cast<CCrvn_samView*>(frame->GetActiveView())
                                            : nullptr;
}

void note_view_status() {
    if (CCrvn_samView* view = sample_view()) {
        const CString now[3] = {view->m_strCheckStatus, view->m_strRadioStatus,
                                view->m_strEditStatus};
        for (int i = 0; i < 3; ++i) {
            g_view_stale = g_view_stale || now[i] != g_status[i];
            g_status[i] = now[i];
        }
    }
}

void check_idle(bool last) {
    note_view_status();
    if (CCrvn_samView* view = sample_view(); view && g_view_stale) {
        view->Invalidate();
        view->UpdateWindow();
        g_view_stale = false;
    }
    check_windows();
    if (g_failure.empty() && (last || g_step % g_screen_every == 0)) {
        check_screen();
    }
}

// ---- Making input ----

const char* const kKeys[] = {
    "tab",  "esc",  "enter", "space", "backspace", "delete", "home", "end", "left", "right", "up",
    "down", "pgup", "pgdn",  "f1",    "f4",        "f6",     "f10",  "a",   "d",    "m",     "x",
    "c",    "v",    "z",     "n",     "o",         "s",      "h",    "1",   "5",    "alt"};

const char* const kMenus[] = {"File/New",
                              "File/Open...",
                              "File/Save",
                              "File/Save As...",
                              "File/Exit",
                              "Edit/Undo",
                              "Edit/Cut",
                              "Edit/Copy",
                              "Edit/Paste",
                              "Dialog/Bring Up Modal Corvane Dialog...",
                              "Dialog/Bring Up Vertical-Style Corvane Dialog",
                              "Dialog/Bring Up Corvane Square Tab Dialog",
                              "Dialog/Bring Up Modeless Corvane Dialog",
                              "Help/About This Corvane Sample"};

const int kCommands[] = {ID_FILE_NEW,
                         ID_FILE_OPEN,
                         ID_FILE_SAVE,
                         ID_FILE_SAVE_AS,
                         ID_APP_EXIT,
                         ID_APP_ABOUT,
                         ID_EDIT_UNDO,
                         ID_EDIT_COPY,
                         ID_EDIT_PASTE,
                         ID_DIALOG_MODAL,
                         ID_DIALOG_MODELESS,
                         ID_DIALOG_SQUARETAB,
                         ID_DIALOG_VERTICAL,
                         IDOK,
                         IDCANCEL};

BOOL CALLBACK collect_window(HWND hwnd, LPARAM lParam) {
    if (IsWindowVisible(hwnd)) {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
        EnumChildWindows(hwnd, collect_window, lParam);
    }
    return TRUE;
}

class InputMaker {
public:
    explicit InputMaker(unsigned seed) : rng_(seed) {}

    std::string next() {
        const int kind = pick(100);
        if (kind < 40) {
            return key();
        }
        if (kind < 70) {
            static const char* const kClicks[] = {"click", "click", "dblclick", "rclick"};
            const POINT p = point();
            return std::string(kClicks[pick(4)]) + " " + xy(p);
        }
        if (kind < 80) {
            const POINT a = point();
            POINT b = pick(2) ? point() : POINT{a.x + pick(81) - 40, a.y + pick(81) - 40};
            return "drag " + xy(a) + " " + xy(b);
        }
        if (kind < 86) {
            return "type " + std::string(1 + pick(3), static_cast<char>('a' + pick(26)));
        }
        if (kind < 92) {
            return std::string("menu ") + kMenus[pick(std::size(kMenus))];
        }
        if (kind < 97) {
            return "command " + std::to_string(kCommands[pick(std::size(kCommands))]);
        }
        return "wait " + std::to_string(100 * (1 + pick(10)));
    }

private:
    int pick(std::size_t n) { return static_cast<int>(rng_() % n); }

    std::string key() {
        std::string k;
        if (pick(6) == 0) {
            k += "ctrl+";
        }
        if (pick(6) == 0) {
            k += "shift+";
        }
        if (pick(6) == 0) {
            k += "alt+";
        }
        return "key " + k + kKeys[pick(std::size(kKeys))];
    }

    // Mostly a point of a window that can be seen, sometimes anywhere.
    POINT point() {
        std::vector<HWND> windows;
        EnumWindows(collect_window, reinterpret_cast<LPARAM>(&windows));
        if (windows.empty() || pick(5) == 0) {
            return POINT{pick(640), pick(480)};
        }
        RECT r;
        GetWindowRect(windows[pick(windows.size())], &r);
        const int w = std::max(1, static_cast<int>(r.right - r.left));
        const int h = std::max(1, static_cast<int>(r.bottom - r.top));
        return POINT{r.left + pick(w), r.top + pick(h)};
    }

    static std::string xy(POINT p) {
        return std::to_string(std::clamp<int>(p.x, 0, 639)) + " " +
               std::to_string(std::clamp<int>(p.y, 0, 479));
    }

    std::mt19937 rng_;
};

// Windows, hooks, timers, DCs, GDI objects and global blocks. Icons and
// resource handles are left out: LoadIcon's icons and FindResource's handles
// are shared and stay once made, as the classic system's do.
bool same_live_objects(Counts a, const Counts& b) {
    a.gdi.icons = b.gdi.icons;
    a.kernel.handles = b.kernel.handles;
    return a == b;
}

// Runs in the child: the lines given, then `more` lines made from the seed;
// every line run is written to `lines_fd` as it starts. Answers the exit
// status. Without input it writes the counts at the end there instead.
int run_child(const std::vector<std::string>& given, unsigned seed, int more, int lines_fd) {
    const bool calibrating = given.empty() && more < 0;
    std::size_t next = 0;
    InputMaker maker(seed);
    g_step = 0;
    auto source = [&](std::string& line) {
        const bool last = next >= given.size() && more <= 0;
        check_idle(last);
        if (!g_failure.empty() || last) {
            return false;
        }
        if (next < given.size()) {
            line = given[next++];
        } else {
            line = maker.next();
            --more;
        }
        ++g_step;
        const std::string out = line + "\n";
        if (write(lines_fd, out.data(), out.size()) < 0) {
            return false;
        }
        return true;
    };
    g_get_hook =
        SetWindowsHookEx(WH_GETMESSAGE, WatchInput, AfxGetInstanceHandle(), GetCurrentTask());
    corvane::user::load_script_source(source, "random input");
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The program quits as the sample's does, whatever is still up.
    UnhookWindowsHookEx(g_get_hook);
    if (CWnd* main = AfxGetMainWnd(); main && IsWindow(main->m_hWnd)) {
        main->DestroyWindow();
    }
    AfxGetApp()->ExitInstance();
    corvane::user::run_until_idle();
    // What was cut or copied belongs to the clipboard, which outlives the program.
    if (OpenClipboard(HWND())) {
        EmptyClipboard();
        CloseClipboard();
    }
    const Counts now = counts_now();
    if (calibrating) {
        return write(lines_fd, &now, sizeof now) == sizeof now ? 0 : 1;
    }
    if (g_failure.empty() && !same_live_objects(now, g_baseline)) {
        fail("after the program quit: " + to_string(now) +
             "\n  without input:        " + to_string(g_baseline));
    }
    if (!g_failure.empty()) {
        std::fprintf(stderr, "%s\n", g_failure.c_str());
        return 1;
    }
    return 0;
}

struct Outcome {
    bool failed = false;
    std::string report;             // the rule broken, or the crash's output
    std::vector<std::string> lines; // the lines run
    std::string raw;                // what came through the lines' pipe
};

fs::path run_dir(pid_t child) {
    return g_dir / ("run" + std::to_string(child));
}

struct Child {
    pid_t pid = -1;
    int report_fd = -1;
    int lines_fd = -1;
};

Child start_child(const std::vector<std::string>& given, unsigned seed, int more) {
    int report[2], lines[2];
    if (pipe(report) != 0 || pipe(lines) != 0) {
        std::abort();
    }
    std::fflush(nullptr);
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        close(report[0]);
        close(lines[0]);
        dup2(report[1], STDERR_FILENO);
        alarm(60); // a sequence that hangs ends the child
        // Documents are read and written in a folder of the child's own, empty
        // at its start, so that every run of the same lines meets the same files.
        fs::create_directories(run_dir(getpid()));
        fs::current_path(run_dir(getpid()));
        _exit(run_child(given, seed, more, lines[1]));
    }
    close(report[1]);
    close(lines[1]);
    c.report_fd = report[0];
    c.lines_fd = lines[0];
    return c;
}

Outcome finish_child(Child& c) {
    // Both pipes are read together, so neither fills up while the other waits.
    std::string report, lines;
    pollfd fds[2] = {{c.report_fd, POLLIN, 0}, {c.lines_fd, POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        poll(fds, 2, -1);
        for (pollfd& f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP | POLLERR))) {
                continue;
            }
            char buf[4096];
            const ssize_t n = read(f.fd, buf, sizeof buf);
            if (n <= 0) {
                close(f.fd);
                f.fd = -1;
                --open;
                continue;
            }
            (f.fd == c.report_fd ? report : lines).append(buf, static_cast<std::size_t>(n));
        }
    }
    int status = 0;
    waitpid(c.pid, &status, 0);
    std::error_code ignored;
    fs::remove_all(run_dir(c.pid), ignored);
    Outcome o;
    o.failed = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    o.raw = lines;
    if (WIFSIGNALED(status)) {
        report += "killed by signal " + std::to_string(WTERMSIG(status)) + "\n";
    }
    o.report = report;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        o.lines.push_back(line);
    }
    return o;
}

Outcome run_once(const std::vector<std::string>& given, unsigned seed, int more) {
    Child c = start_child(given, seed, more);
    return finish_child(c);
}

// Cuts a failing sequence down: chunks of lines, halves first, are left out
// as long as what remains still fails.
std::vector<std::string> shrink(std::vector<std::string> lines, std::string& report) {
    for (std::size_t chunk = std::max<std::size_t>(lines.size() / 2, 1); chunk >= 1;) {
        bool cut = false;
        for (std::size_t at = 0; at + chunk <= lines.size();) {
            std::vector<std::string> fewer(lines.begin(), lines.begin() + static_cast<long>(at));
            fewer.insert(fewer.end(), lines.begin() + static_cast<long>(at + chunk), lines.end());
            const Outcome o = run_once(fewer, 0, 0);
            if (o.failed) {
                lines = fewer;
                report = o.report;
                cut = true;
            } else {
                at += chunk;
            }
        }
        if (!cut) {
            if (chunk == 1) {
                break;
            }
            chunk /= 2;
        }
    }
    return lines;
}

TEST(RandomInput, EveryStepKeepsTheWindowManagersRules) {
    const long sequences = env_number("CORVANE_INPUT_SEQUENCES", kSequences);
    const int steps = static_cast<int>(env_number("CORVANE_INPUT_STEPS", 6));
    const unsigned first = static_cast<unsigned>(env_number("CORVANE_INPUT_SEED", 1));
    const long jobs = std::max(1L, env_number("CORVANE_INPUT_JOBS", 1));
    g_screen_every = static_cast<int>(std::max(1L, env_number("CORVANE_INPUT_SCREEN_EVERY", 4)));
    const Outcome calibration = run_once({}, 0, -1);
    ASSERT_FALSE(calibration.failed) << calibration.report;
    ASSERT_EQ(calibration.raw.size(), sizeof g_baseline);
    std::memcpy(&g_baseline, calibration.raw.data(), sizeof g_baseline);

    if (const char* replay = std::getenv("CORVANE_INPUT_REPLAY")) {
        std::ifstream in(replay);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        const Outcome o = run_once(lines, 0, 0);
        EXPECT_FALSE(o.failed) << o.report;
        return;
    }
    // With a time limit, no sequence starts after it.
    const long seconds = env_number("CORVANE_INPUT_SECONDS", 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const auto time_left = [&] { return seconds <= 0 || std::chrono::steady_clock::now() < until; };
    long done = 0, total_steps = 0;
    std::map<pid_t, std::pair<Child, unsigned>> running;
    unsigned next_seed = first;
    std::vector<std::pair<unsigned, Outcome>> failures;
    while ((done < sequences || !running.empty()) && failures.empty()) {
        while (static_cast<long>(running.size()) < jobs &&
               static_cast<long>(next_seed - first) < sequences && time_left()) {
            Child c = start_child({}, next_seed, steps);
            running.emplace(c.pid, std::make_pair(c, next_seed++));
        }
        if (running.empty()) {
            break;
        }
        auto it = running.begin();
        Outcome o = finish_child(it->second.first);
        const unsigned seed = it->second.second;
        running.erase(it);
        ++done;
        total_steps += static_cast<long>(o.lines.size());
        if (o.failed) {
            failures.emplace_back(seed, std::move(o));
        }
    }
    for (auto& r : running) {
        finish_child(r.second.first);
    }
    std::printf("%ld sequences, %ld steps, from seed %u\n", done, total_steps, first);
    if (failures.empty()) {
        std::error_code ignored;
        fs::remove_all(g_dir, ignored);
    }
    for (auto& [seed, o] : failures) {
        std::string report = o.report;
        const std::vector<std::string> minimal = shrink(o.lines, report);
        std::string script;
        for (const std::string& line : minimal) {
            script += line + "\n";
        }
        const fs::path file = g_dir / ("failing_seed_" + std::to_string(seed) + ".txt");
        std::ofstream(file) << script;
        ADD_FAILURE() << "seed " << seed << ": " << report << "a minimal sequence of "
                      << minimal.size() << " steps, replayed by crvn_sam --headless --script "
                      << file.string() << ":\n"
                      << script;
    }
}

} // namespace
} // namespace reliability
