// The platform's start and stop: command-line options, the host, the script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "corvane/gdi/surface.h"
#include "corvane/kernel/codepage.h"
#include "corvane/user/desktop.h"
#include "corvane/user/idle_input.h"
#include "corvane/user/input.h"
#include "corvane/user/platform.h"
#include "corvane/version.h"
#include "host_link.h"
#include "wnd.h"

namespace corvane::user {

namespace {

// Owns the one host. It is null until platform_start or use_host sets it, and again after
// platform_stop.
std::unique_ptr<Host> g_host;
// The pixel count at the last present. It starts at the largest value so that the first
// present_screen call finds a difference and shows the screen.
std::uint64_t g_presented_pixels = ~0ull;

bool parse_size(const char* text, int& w, int& h) {
    char x = 0;
    char extra = 0;
    // The last %c catches leftovers: "800x600" converts three items, "800x600px" four and "800x"
    // two, so only the first passes. w and h may be overwritten even when the answer is false.
    return std::sscanf(text, "%d%c%d%c", &w, &x, &h, &extra) == 3 && (x == 'x' || x == 'X') &&
           w >= 64 && h >= 64 && w <= 4096 && h <= 4096;
}

// "--name value" or "--name=value"; advances i past what it used.
bool option_value(int argc, char** argv, int& i, const char* name, const char*& value) {
    const std::size_t n = std::strlen(name);
    if (std::strncmp(argv[i], name, n) != 0) {
        return false;
    }
    if (argv[i][n] == '=') {
        value = argv[i] + n + 1;
        return true;
    }
    // The name has to end here, otherwise --scaled would pass for --scale.
    if (argv[i][n] != 0) {
        return false;
    }
    // Null tells the caller that the value is missing, while the option still counts as
    // recognised. The next argument is taken whatever it looks like, even if it begins with --.
    value = i + 1 < argc ? argv[++i] : nullptr;
    return true;
}

const char* program_name(const char* argv0) {
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

void print_help(const char* program, const char* app_options) {
    std::printf("usage: %s [OPTION]... [ARGUMENT]...\n"
                "Options of the platform:\n"
                "  --headless      no window: the screen is only a surface in memory\n"
                "  --screen WxH    the screen's size in pixels (640x480)\n"
                "  --scale N       host window pixels per screen pixel (the largest that fits)\n"
                "  --script FILE   commands to run between messages (- for standard input)\n"
                "  --help          this text\n"
                "  --version       the program's and Corvane's version\n"
                "  --              what follows goes to the program, even when it begins with --\n",
                program);
    if (app_options) {
        std::printf("Options of the program:\n%s", app_options);
    }
    std::printf("Arguments that do not begin with -- go to the program.\n"
                "CORVANE_TRACE=msg,res traces messages and failed resource look-ups on stderr.\n");
}

} // namespace

Host* current_host() {
    return g_host.get();
}

void use_host(std::unique_ptr<Host> host) {
    g_host = std::move(host);
}

bool is_headless() {
    return !g_host || !g_host->has_display();
}

void present_screen() {
    if (!g_host || !g_host->has_display()) {
        return;
    }
    const std::uint64_t written = gdi::pixels_written();
    // Fetched before the test, so the flag is taken even when the pixel count alone calls for a
    // present.
    const bool dirty = take_screen_dirty();
    if (!dirty && written == g_presented_pixels) {
        return;
    }
    // Stores the count read above, so pixels written after that reading make the next call present
    // again.
    g_presented_pixels = written;
    g_host->present(gdi::screen());
    update_desktop_window();
}

void pump_host_events() {
    if (!g_host) {
        return;
    }
    host::RawEvent e;
    while (g_host->poll(e)) {
        switch (e.kind) {
        case host::RawEvent::Kind::Key:
            raw_key(e.vk, e.down, true);
            break;
        case host::RawEvent::Kind::Text:
            for (char c : kernel::utf8_to_ansi(e.text)) {
                // Without the cast, a byte such as 0xE9 would arrive as -23 instead of 233 where
                // char is signed.
                raw_char(static_cast<unsigned char>(c));
            }
            break;
        case host::RawEvent::Kind::MouseMove:
            raw_mouse_move(e.x, e.y);
            break;
        case host::RawEvent::Kind::MouseButton:
            // A button event carries its own position. If the cursor is elsewhere it is moved
            // first, so that the click lands where the host saw it.
            if (POINT p; GetCursorPos(&p), p.x != e.x || p.y != e.y) {
                raw_mouse_move(e.x, e.y);
            }
            raw_mouse_button(e.button, e.down);
            break;
        case host::RawEvent::Kind::Quit:
            // Closing the host's window closes the program's main window.
            if (const HWND main = main_window()) {
                // Posted, not acted on here, so the window's procedure meets WM_CLOSE in the
                // message loop and can still decline it.
                PostMessage(main, WM_CLOSE, 0, 0);
            } else {
                PostQuitMessage(0);
            }
            break;
        }
    }
}

// Takes out the platform's own options and packs the rest to the front of argv: { prog,
// --headless, a.txt } comes back as { prog, a.txt } with argc 2. Then it sets up the screen size,
// the host, the desktop and the script, in that order. False means that the reason has gone to
// stderr; --help and --version end the process.
bool platform_start(int& argc, char** argv, const char* app_options) {
    bool headless = false;
    int width = 640, height = 480, scale = 0;
    const char* script = nullptr;
    const char* program = program_name(argv[0]);
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--") == 0) {
            // Runs i to the end of argv, so nothing after -- is looked at as an option. The --
            // itself is dropped.
            while (++i < argc) {
                argv[out++] = argv[i];
            }
        } else if (std::strcmp(argv[i], "--help") == 0) {
            print_help(program, app_options);
            std::exit(0);
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s (Corvane %s)\n", program, CORVANE_VERSION);
            std::exit(0);
        } else if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (option_value(argc, argv, i, "--screen", value)) {
            if (!value || !parse_size(value, width, height)) {
                std::fprintf(stderr, "%s: --screen wants WIDTHxHEIGHT (64 to 4096)\n", argv[0]);
                return false;
            }
        } else if (option_value(argc, argv, i, "--scale", value)) {
            char* end = nullptr;
            const long s = value ? std::strtol(value, &end, 10) : 0;
            // *end catches trailing text, as in "2x", and an empty value gives 0, which the range
            // refuses. Without a value end is still null, so that test has to come first.
            if (!value || *end || s < 1 || s > 16) {
                std::fprintf(stderr, "%s: --scale wants a whole number from 1 to 16\n", argv[0]);
                return false;
            }
            scale = static_cast<int>(s);
        } else if (option_value(argc, argv, i, "--script", value)) {
            if (!value) {
                std::fprintf(stderr, "%s: --script wants a file name or -\n", argv[0]);
                return false;
            }
            script = value;
        } else if (std::strncmp(argv[i], "--", 2) == 0) {
            std::fprintf(stderr, "%s: unknown option %s (--help lists them)\n", program, argv[i]);
            return false;
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
    // out never exceeds the old argc, so the closing null stays inside argv's own array.
    argv[argc] = nullptr;

    gdi::set_screen_size(width, height);
    if (!headless) {
        std::string error;
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
        if (display) {
            g_host = host::create_sdl_host(width, height, scale, error);
        }
        if (!g_host) {
            std::fprintf(stderr, "%s: no display (%s); running headless\n", argv[0],
                         display ? error.c_str() : "DISPLAY is not set");
        }
    }
    // A host set earlier through use_host is kept, even with --headless, unless a display host
    // replaced it. From here on g_host is set.
    if (!g_host) {
        g_host = host::create_headless_host();
    }
    auto& s = state();
    s.virtual_clock = !g_host->has_display();
    // The desktop may have been made at another size, so its rectangles are brought in line with
    // the screen.
    s.desktop->rect = RECT{0, 0, width, height};
    s.desktop->client = s.desktop->rect;
    invalidate_screen(gdi::Region(s.desktop->rect), nullptr);

    if (script) {
        std::string text;
        // For - no file is opened: the driver gets an empty text and the name -.
        if (std::strcmp(script, "-") != 0) {
            std::ifstream in(script, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot read the script %s\n", argv[0], script);
                return false;
            }
            std::ostringstream all;
            all << in.rdbuf();
            text = all.str();
        }
        const IdleInput* driver = idle_input();
        if (!driver) {
            std::fprintf(stderr, "%s: this program has no script driver\n", argv[0]);
            return false;
        }
        driver->load(text, script);
    }
    return true;
}

// Joins the arguments with single spaces and leaves out argv[0]: { prog, a, b } gives "a b".
std::string command_line(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

int platform_stop(int app_status) {
    // Read before the host is released, because is_headless answers true when there is no host.
    const bool headless = is_headless();
    // As a task's end does: the windows it leaves go with it, each told so,
    // so that objects that live as long as their window are freed.
    destroy_all_windows();
    g_host.reset();
    const IdleInput* driver = idle_input();
    // A failed script replaces the program's own status with 2, but only in a headless run.
    return headless && driver && driver->failed() ? 2 : app_status;
}

void set_main_window(HWND hwnd) {
    state().main_window = hwnd;
}

HWND main_window() {
    auto& s = state();
    // A handle whose window is gone is cleared here, so callers get a live window or null.
    if (s.main_window && !window_from(s.main_window)) {
        s.main_window = HWND();
    }
    return s.main_window;
}

} // namespace corvane::user
