// Fuzz target: arbitrary bytes as a script for the script driver, run on the
// headless platform against one plain top-level window until the script ends.
// Lines that write files (shot, shotwin, tree) are left out: a path taken from
// the input must never name a file on the machine.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "corvane/user/platform.h"
#include "corvane/script/script.h"
#include "win16/user.h"

namespace {

HWND main_window() {
    static bool started = [] {
        static char arg0[] = "script_fuzz";
        static char arg1[] = "--headless";
        static char* argv[] = {arg0, arg1, nullptr};
        int argc = 2;
        corvane::user::platform_start(argc, argv);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "ScriptFuzz";
        return RegisterClass(&wc) != 0;
    }();
    static HWND main = HWND();
    // A script may close the window (alt+f4, a click on its system menu).
    if (started && !IsWindow(main)) {
        main = CreateWindow("ScriptFuzz", "Fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300,
                            200, HWND(), HMENU(), HINSTANCE(), nullptr);
    }
    return main;
}

bool writes_a_file(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    for (char& c : command) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return command == "shot" || command == "shotwin" || command == "tree";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!main_window()) {
        return 0;
    }
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    for (std::string line; std::getline(in, line);) {
        if (!writes_a_file(line)) {
            script += line + "\n";
        }
    }
    corvane::user::load_script(script, "fuzz");
    MSG msg;
    while (GetMessage(&msg, HWND(), 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The script's lines go with the run that made them: a run that ends with
    // more blocks than it began with has libFuzzer look for leaks, a scan of
    // the whole heap.
    corvane::user::load_script({}, "fuzz");
    return 0;
}
