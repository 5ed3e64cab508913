// The script driver: reads commands between messages and turns them into raw
// input, commands to the main window, screenshots and window-tree dumps.
//
// The driver runs only when the message loop in charge (the application's
// or a modal one) finds its queue idle. A line that queues input hands the
// turn back so the input is processed before the next line runs.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

#include "corvane/dialogs/menu_path.h"
#include "corvane/host/host.h"
#include "corvane/script/script.h"
#include "corvane/user/idle_input.h"
#include "corvane/user/input.h"
#include "corvane/user/platform.h"
#include "corvane/user/state.h"
#include "corvane/user/tree.h"
#include "windows.h"

namespace corvane::user {

namespace {

// The whole state of the driver. There is one script at a time, and loading another replaces all
// of this.
struct Script {
    std::vector<std::string> lines;
    ScriptSource source; // lines after `lines`, as they are needed
    std::string name;
    std::size_t next = 0; // index of the next line
    bool active = false;
    bool failed = false;
    bool waiting = false;
    // Tick count at which the wait ends; it has meaning only while `waiting` is set.
    DWORD wait_until = 0;
};

Script g_script;

// What the caller does after a line: run the next one at once, hand the turn back to the message
// loop, or end the script and the program.
enum class Step { Continue, Yield, Quit };

// Thrown by the helpers and by execute for a bad line, and caught in run_script_step, which prints
// it and ends the script.
struct ScriptError {
    std::string what;
};

// Splits at white space with no quoting, so a file name with a blank in it counts as two
// arguments.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// Takes the text only if all of it is a decimal number: for "12px" stoi uses 2 of 4 characters,
// which is refused. Text without digits or out of range makes stoi throw, and `used` is then 0;
// empty text would match that, hence the separate test for it.
int number(const std::string& text, const char* what) {
    std::size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(text, &used, 10);
    } catch (...) {
        used = 0;
    }
    if (used != text.size() || text.empty()) {
        throw ScriptError{std::string("bad ") + what + " '" + text + "'"};
    }
    return v;
}

// `n` leaves out the command word itself, which is w[0].
void expect_args(const std::vector<std::string>& w, std::size_t n, const char* usage) {
    if (w.size() != n + 1) {
        throw ScriptError{std::string("usage: ") + usage};
    }
}

std::string lower(std::string s) {
    for (char& c : s) {
        // tolower is undefined for negative values, which a plain char above 0x7F may have.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

struct KeyName {
    const char* name;
    UINT vk;
};

constexpr KeyName kKeyNames[] = {
    {"tab", VK_TAB},
    {"esc", VK_ESCAPE},
    {"escape", VK_ESCAPE},
    {"return", VK_RETURN},
    {"enter", VK_RETURN},
    {"space", VK_SPACE},
    {"backspace", VK_BACK},
    {"back", VK_BACK},
    {"delete", VK_DELETE},
    {"del", VK_DELETE},
    {"insert", VK_INSERT},
    {"ins", VK_INSERT},
    {"home", VK_HOME},
    {"end", VK_END},
    {"left", VK_LEFT},
    {"right", VK_RIGHT},
    {"up", VK_UP},
    {"down", VK_DOWN},
    {"pgup", VK_PRIOR},
    {"pageup", VK_PRIOR},
    {"prior", VK_PRIOR},
    {"pgdn", VK_NEXT},
    {"pagedown", VK_NEXT},
    {"next", VK_NEXT},
    {"ctrl", VK_CONTROL},
    {"control", VK_CONTROL},
    {"shift", VK_SHIFT},
    {"alt", VK_MENU},
    {"capslock", VK_CAPITAL},
    {"numlock", VK_NUMLOCK},
    {"pause", VK_PAUSE},
};

// Tries the name table, then f1 to f12, then a single character looked up on the keyboard layout.
// `shifted` tells the caller that the character needs Shift.
bool key_name(const std::string& name, UINT& vk, bool& shifted) {
    shifted = false;
    const std::string n = lower(name);
    for (const KeyName& k : kKeyNames) {
        if (n == k.name) {
            vk = k.vk;
            return true;
        }
    }
    // A lone "f" is too short for this and falls through to the letters.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        const int f = std::atoi(n.c_str() + 1);
        // Turning the number back into text refuses what atoi lets pass: "f01" and "f1x" both read
        // as 1, but "1" differs from "01" and "1x".
        if (f >= 1 && f <= 12 && std::to_string(f) == n.substr(1)) {
            vk = VK_F1 + static_cast<UINT>(f - 1);
            return true;
        }
    }
    if (n.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(n[0]);
        if (c >= 'a' && c <= 'z') {
            // A letter's virtual key is its capital's character code. The name was lowered above,
            // so "A" means the same key as "a", without Shift.
            vk = c - 'a' + 'A';
            return true;
        }
        const UINT scan = VkKeyScan(c);
        if (scan == 0xFFFF) {
            return false;
        }
        // VkKeyScan returns the key in the low byte and the Shift state in bit 0x100, or 0xFFFF
        // when no key gives the character.
        vk = scan & 0xFF;
        shifted = (scan & 0x100) != 0;
        return true;
    }
    return false;
}

void press(UINT vk) {
    raw_key(vk, true);
}

void release(UINT vk) {
    raw_key(vk, false);
}

void modifiers_down(const KeySpec& k) {
    if (k.ctrl) {
        press(VK_CONTROL);
    }
    if (k.shift) {
        press(VK_SHIFT);
    }
    if (k.alt) {
        press(VK_MENU);
    }
}

// Lets go in the reverse order of modifiers_down, so the presses nest as they would from a hand.
void modifiers_up(const KeySpec& k) {
    if (k.alt) {
        release(VK_MENU);
    }
    if (k.shift) {
        release(VK_SHIFT);
    }
    if (k.ctrl) {
        release(VK_CONTROL);
    }
}

KeySpec key_spec(const std::string& text) {
    KeySpec k;
    if (!parse_key_spec(text, k)) {
        throw ScriptError{"unknown key '" + text + "'"};
    }
    return k;
}

// Input of a script command happens a moment after the previous one.
void tick() {
    advance_clock(10);
}

// Forgetting the last click keeps this one from pairing with an earlier command's into a double
// click. With `clicks` at 2, both pairs come with no step of the clock in between.
void click_at(int x, int y, int button, int clicks) {
    tick();
    forget_last_click();
    raw_mouse_move(x, y);
    for (int i = 0; i < clicks; ++i) {
        raw_mouse_button(button, true);
        raw_mouse_button(button, false);
    }
}

// Writes the whole screen when `part` is null, otherwise only that rectangle, given in screen
// coordinates.
void screenshot(const std::string& path, const RECT* part) {
    const gdi::Surface& screen = gdi::screen();
    std::string error;
    if (!part) {
        if (!host::write_png(screen, path, error)) {
            throw ScriptError{error};
        }
        return;
    }
    RECT r = *part;
    RECT all{0, 0, screen.width(), screen.height()};
    // A window may hang over the edge, and the copy below must not read pixels outside the screen.
    // A window from x = -10 to 90 gives a picture 90 wide.
    IntersectRect(&r, &r, &all);
    if (IsRectEmpty(&r)) {
        throw ScriptError{"the active window is off the screen"};
    }
    gdi::Surface crop(r.right - r.left, r.bottom - r.top);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // The crop has its own origin, so the corner of the clipped rectangle is taken off
            // both coordinates.
            crop.row(y - r.top)[x - r.left] = screen.pixel(x, y);
        }
    }
    if (!host::write_png(crop, path, error)) {
        throw ScriptError{error};
    }
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Output is buffered, so a full disk may show only at the flush; a file that could not be
    // opened is caught here as well.
    if (!out.flush()) {
        throw ScriptError{"cannot write " + path};
    }
}

// Returns the line after the given number of words exactly as written, for arguments in which
// blanks count. Only one separator is dropped: "type", two blanks and "ab" yield " ab".
std::string rest_after(const std::string& line, std::size_t words_to_skip) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < words_to_skip; ++n) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
    }
    if (i < line.size()) {
        ++i; // the one space after the command
    }
    return line.substr(std::min(i, line.size()));
}

// Runs one line, which the caller has trimmed at both ends. Commands that queue input answer Yield
// so that the program handles it before the next line; those that only look at or repaint the
// screen answer Continue. A line that cannot be carried out throws ScriptError.
Step execute(const std::string& line) {
    const std::vector<std::string> w = words(line);
    if (w.empty()) {
        return Step::Continue; // only blanks the trim does not take (a form feed)
    }
    const std::string cmd = lower(w[0]);
    if (cmd == "key" || cmd == "down" || cmd == "up") {
        expect_args(w, 1, (cmd + " KEYS").c_str());
        const KeySpec k = key_spec(w[1]);
        tick();
        // `key` does both halves, `down` only the first and `up` only the second. After "down
        // ctrl+a" both keys stay held until a matching `up`.
        if (cmd != "up") {
            modifiers_down(k);
            press(k.vk);
        }
        if (cmd != "down") {
            release(k.vk);
            modifiers_up(k);
        }
        return Step::Yield;
    }
    if (cmd == "repeat") {
        expect_args(w, 2, "repeat KEYS N");
        const KeySpec k = key_spec(w[1]);
        // At most what a key message's repeat count can hold.
        const int n = number(w[2], "count");
        if (n < 0 || n > 0xFFFF) {
            throw ScriptError{"bad count '" + w[2] + "'"};
        }
        tick();
        modifiers_down(k);
        press(k.vk);
        // N counts the repeats after the first press, so N = 3 gives four presses and one release.
        for (int i = 0; i < n; ++i) {
            press(k.vk); // pressed again while held: an auto-repeat
        }
        release(k.vk);
        modifiers_up(k);
        return Step::Yield;
    }
    if (cmd == "type") {
        const std::string text = rest_after(line, 1);
        tick();
        for (unsigned char c : text) {
            const UINT scan = VkKeyScan(c);
            // Bit 0x200 means the character needs Ctrl, which `type` does not press. The check is
            // made per character, so those before the refused one have already been sent.
            if (scan == 0xFFFF || (scan & 0x200)) {
                throw ScriptError{"cannot type the character " + std::to_string(c)};
            }
            const bool shift = scan & 0x100;
            if (shift) {
                press(VK_SHIFT);
            }
            press(scan & 0xFF);
            release(scan & 0xFF);
            if (shift) {
                release(VK_SHIFT);
            }
        }
        return Step::Yield;
    }
    if (cmd == "click" || cmd == "dblclick" || cmd == "rclick") {
        expect_args(w, 2, (cmd + " X Y").c_str());
        const int x = number(w[1], "x"), y = number(w[2], "y");
        // Button 0 is the left one and 1 the right.
        click_at(x, y, cmd == "rclick" ? 1 : 0, cmd == "dblclick" ? 2 : 1);
        return Step::Yield;
    }
    if (cmd == "move") {
        expect_args(w, 2, "move X Y");
        const int x = number(w[1], "x"), y = number(w[2], "y");
        tick();
        raw_mouse_move(x, y);
        return Step::Yield;
    }
    if (cmd == "drag") {
        expect_args(w, 4, "drag X1 Y1 X2 Y2");
        const int x1 = number(w[1], "x"), y1 = number(w[2], "y");
        const int x2 = number(w[3], "x"), y2 = number(w[4], "y");
        tick();
        // Without this the press could count as the second half of a double click and not as the
        // start of a drag.
        forget_last_click();
        raw_mouse_move(x1, y1);
        raw_mouse_button(0, true);
        // The pointer goes to the end in a single move, with no points in between.
        raw_mouse_move(x2, y2);
        raw_mouse_button(0, false);
        return Step::Yield;
    }
    if (cmd == "command") {
        expect_args(w, 1, "command ID");
        const int id = number(w[1], "id");
        const HWND main = main_window();
        if (!main) {
            throw ScriptError{"command: there is no main window"};
        }
        // Posted and not sent, so the command runs from the message loop after this step has
        // returned. If it opens a modal dialog, that dialog's own loop can go on running the
        // script.
        PostMessage(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
        return Step::Yield;
    }
    if (cmd == "menu") {
        // Taken from the raw line because a menu path may contain blanks.
        const std::string path = rest_after(line, 1);
        if (path.empty()) {
            throw ScriptError{"usage: menu PATH"};
        }
        std::string error;
        if (!choose_menu_path(main_window(), path, error)) {
            throw ScriptError{"menu: " + error};
        }
        return Step::Yield;
    }
    // Without a time this only gives up the turn, so that what is queued gets handled. With one it
    // also sets the time before which run_script_step runs no further line.
    if (cmd == "wait") {
        if (w.size() > 2) {
            throw ScriptError{"usage: wait [MS]"};
        }
        if (w.size() == 2) {
            const int ms = number(w[1], "time");
            if (ms < 0) {
                throw ScriptError{"bad time '" + w[1] + "'"};
            }
            g_script.waiting = true;
            g_script.wait_until = GetTickCount() + static_cast<DWORD>(ms);
        }
        return Step::Yield;
    }
    if (cmd == "shot") {
        expect_args(w, 1, "shot FILE");
        screenshot(w[1], nullptr);
        return Step::Continue;
    }
    if (cmd == "shotwin") {
        expect_args(w, 1, "shotwin FILE");
        const HWND active = GetActiveWindow();
        if (!active) {
            throw ScriptError{"shotwin: there is no active window"};
        }
        RECT r;
        GetWindowRect(active, &r);
        screenshot(w[1], &r);
        return Step::Continue;
    }
    if (cmd == "tree") {
        expect_args(w, 1, "tree FILE");
        write_text(w[1], window_tree_json());
        return Step::Continue;
    }
    if (cmd == "repaint") {
        expect_args(w, 0, "repaint");
        repaint_screen();
        return Step::Continue;
    }
    if (cmd == "quit") {
        expect_args(w, 0, "quit");
        return Step::Quit;
    }
    throw ScriptError{"unknown command '" + w[0] + "'"};
}

// Gives the stored lines first and then asks the source. A line from the source is stored too,
// which keeps `next` equal to the count of lines taken, and so to the current line's number
// counted from 1.
bool next_line(std::string& line) {
    if (g_script.next < g_script.lines.size()) {
        line = g_script.lines[g_script.next++];
        return true;
    }
    if (g_script.source && g_script.source(line)) {
        g_script.lines.push_back(line);
        ++g_script.next;
        return true;
    }
    return false;
}

// Ends the script. A negative code posts no quit message and lets the program run on without it.
void finish(int quit_code) {
    g_script.active = false;
    g_script.waiting = false;
    if (quit_code >= 0) {
        PostQuitMessage(quit_code);
    }
}

} // namespace

// Drops any earlier script together with its wait and failed flag. The name "-" means standard
// input: `text` is then ignored and each line is read only when it is due.
void load_script(const std::string& text, const std::string& name) {
    g_script = Script{};
    g_script.name = name;
    g_script.active = true;
    if (name == "-") {
        g_script.source = [](std::string& line) { return !!std::getline(std::cin, line); };
        return;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline leaves the carriage return of a CR LF line end in place, where it would become
        // part of the last argument.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        g_script.lines.push_back(line);
    }
}

void load_script_source(ScriptSource next, const std::string& name) {
    // Empty text yields no stored lines, so the source is asked from the start. It is set after
    // the call because load_script resets the whole state.
    load_script("", name);
    g_script.source = std::move(next);
}

bool script_active() {
    return g_script.active;
}

bool script_failed() {
    return g_script.failed;
}

// Gives 0 once the time is up but the next step has not yet cleared the wait.
int script_wait_ms() {
    if (!g_script.active || !g_script.waiting) {
        return -1;
    }
    const DWORD t = GetTickCount();
    return g_script.wait_until > t ? static_cast<int>(g_script.wait_until - t) : 0;
}

// True means that something happened which the message loop should now deal with; false also
// covers a wait still running on the real clock. An ended or failed script is inactive, so later
// calls return at once.
bool run_script_step() {
    if (!g_script.active) {
        return false;
    }
    if (g_script.waiting) {
        const DWORD t = GetTickCount();
        // On the real clock the caller has to wait, and script_wait_ms tells it how long. A
        // virtual clock moves only when told to, so it is advanced here one timer at a time, with
        // a return after each so the timer can be handled. From 100 to 600 with a timer due at
        // 350, it takes two steps of 250.
        if (t < g_script.wait_until) {
            if (!clock_is_virtual()) {
                return false;
            }
            // The virtual clock jumps to the next timer, or to the end of the wait.
            advance_clock(next_timer_due(t, g_script.wait_until) - t);
            return true;
        }
        g_script.waiting = false;
    }
    std::string line;
    while (next_line(line)) {
        // next_line has already moved on, so this is the line's number counted from 1, blank and
        // comment lines included.
        const std::size_t number = g_script.next;
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        line = line.substr(start);
        // Because trailing blanks go here, `type` cannot end its text with one.
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            line.pop_back();
        }
        try {
            switch (execute(line)) {
            case Step::Continue:
                // Inside the switch this continues the while loop and goes on to the next line.
                continue;
            case Step::Yield:
                return true;
            case Step::Quit:
                finish(0);
                return true;
            }
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "script:%zu: error: %s\n", number, e.what.c_str());
            g_script.failed = true;
            // Headless, nobody is there to take over, so the program is told to quit with code 2.
            // In a window it goes on, and the failure remains readable through script_failed.
            finish(is_headless() ? 2 : -1);
            return true;
        }
    }
    // The end without `quit`: a program in a window goes on; headless, it ends.
    const bool headless = is_headless();
    finish(headless ? 0 : -1);
    // Headless, a quit message has just been posted, so the loop is told there is something to
    // handle.
    return headless;
}

// Splits at '+' and takes the last part as the key and the ones before it as modifiers. `out` is
// reset first and may be partly filled when the result is false.
bool parse_key_spec(const std::string& keys, KeySpec& out) {
    out = KeySpec{};
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= keys.size()) {
        // The search starts one character into the part, so a part is never cut off empty before a
        // '+', and '+' itself can be the key: "ctrl++" splits into "ctrl" and "+". For "ctrl+" the
        // last part is empty and the text is refused.
        const std::size_t plus = keys.find('+', start + 1 > keys.size() ? keys.size() : start + 1);
        const std::size_t end = plus == std::string::npos ? keys.size() : plus;
        parts.push_back(keys.substr(start, end - start));
        if (plus == std::string::npos) {
            break;
        }
        start = plus + 1;
    }
    if (parts.empty() || parts.back().empty()) {
        return false;
    }
    // Only the parts before the last must be modifiers. A modifier can also be the key itself, as
    // in "down ctrl".
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string m = lower(parts[i]);
        if (m == "ctrl" || m == "control") {
            out.ctrl = true;
        } else if (m == "shift") {
            out.shift = true;
        } else if (m == "alt") {
            out.alt = true;
        } else {
            return false;
        }
    }
    bool shifted = false;
    if (!key_name(parts.back(), out.vk, shifted)) {
        return false;
    }
    // A character typed with Shift brings it along, so a script need not write "shift+" before it.
    if (shifted) {
        out.shift = true;
    }
    return true;
}

namespace {

// The driver is USER's idle input from the moment the program is loaded.
[[maybe_unused]] const bool g_installed = [] {
    // Runs as the initializer of a constant, before main, so the functions it hands over must not
    // need anything set up by the program itself.
    set_idle_input(IdleInput{.load = load_script,
                             .active = script_active,
                             .failed = script_failed,
                             .step = run_script_step,
                             .wait_ms = script_wait_ms});
    return true;
}();

} // namespace

} // namespace corvane::user

// Named by the library's link options so that every program linking the
// driver loads it, and with it the installation above.
extern "C" void corvane_script_link() {}
