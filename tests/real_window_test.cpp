// The program in a real SDL window on an X server (Xvfb), clicked and typed
// into with xdotool: the click must reach it through the host's input and
// activate the window under it, the keys must become its characters. Skipped
// where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool have(const char* tool) {
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The hwnd of the window whose text is `text` in a tree dump.
std::string hwnd_of(const std::string& tree, const std::string& text) {
    const auto at = tree.find("\"text\": \"" + text + "\"");
    if (at == std::string::npos) {
        return {};
    }
    const auto start = tree.rfind("{\"hwnd\": ", at);
    if (start == std::string::npos) {
        return {};
    }
    const auto from = start + 9;
    return tree.substr(from, tree.find(',', from) - from);
}

std::string field(const std::string& tree, const std::string& name) {
    const auto at = tree.find("\"" + name + "\": ");
    if (at == std::string::npos) {
        return {};
    }
    const auto from = at + name.size() + 4;
    return tree.substr(from, tree.find(',', from) - from);
}

// An X server on a display number of its own choosing (-displayfd), so
// tests running side by side never share one.
class XServer {
public:
    XServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~XServer() { stop(); }
    // Shuts the server down, as the end of a desktop session does.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The demo program on a display, run in `work` with its output in out.txt;
// killed at the end of the test if it still runs, so none is left behind.
class Demo {
public:
    Demo(const std::string& display, const fs::path& work, const char* script) {
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open((work / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || chdir(work.c_str()) != 0) {
                _exit(127);
            }
            dup2(out, 1);
            dup2(out, 2);
            setenv("DISPLAY", display.c_str(), 1);
            execl(WINDOWS_DEMO, WINDOWS_DEMO, "--scale", "1", "--script", script,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Demo() {
        if (pid_ > 0 && status_ < 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;
    // The exit status once the program has ended, waiting up to `ms`; -1 while it runs.
    int status_within(int ms) {
        for (int waited = 0; status_ < 0 && waited <= ms; waited += 50) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// The X window id of the demo's window, once it is mapped; empty after 20 s.
std::string demo_window(const std::string& display) {
    char id[32] = {};
    FILE* search = popen(
        ("DISPLAY=" + display + " timeout 20 xdotool search --sync --class windows_demo").c_str(),
        "r");
    if (!search) {
        return {};
    }
    const bool found = std::fgets(id, sizeof id, search) != nullptr;
    pclose(search);
    return found ? std::string(id).substr(0, std::string(id).find('\n')) : std::string();
}

TEST(RealWindow, ClicksAndKeysFromTheXServerReachTheProgram) {
    if (!have("Xvfb") || !have("xdotool")) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const fs::path work = fs::temp_directory_path() / ("corvane_real_" + std::to_string(getpid()));
    fs::create_directories(work);
    {
        std::ofstream script(work / "script.txt");
        // Long enough for xdotool to find the window and click; then dump and end.
        script << "wait 4000\ntree tree.json\nquit\n";
    }
    const std::string& d = x.display();
    const std::string run = "cd '" + work.string() + "' && DISPLAY=" + d +
                            " '" WINDOWS_DEMO "' --scale 1 --script script.txt > out.txt 2>&1 &";
    ASSERT_EQ(std::system(run.c_str()), 0);
    // The main window's plain child lies at screen (204, 73)..(354, 153).
    const std::string click = "DISPLAY=" + d +
                              " xdotool search --sync --class windows_demo"
                              " mousemove --window %1 250 100 click 1 type --window %1 aB1"
                              " >/dev/null 2>&1";
    EXPECT_EQ(std::system(("timeout 20 sh -c '" + click + "'").c_str()), 0);
    for (int i = 0; i < 200 && !fs::exists(work / "tree.json"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string tree = slurp(work / "tree.json");
    ASSERT_FALSE(tree.empty()) << slurp(work / "out.txt");
    EXPECT_EQ(slurp(work / "out.txt").find("headless"), std::string::npos)
        << "fell back to headless";
    const std::string main = hwnd_of(tree, "Corvane WindowsaB1");
    ASSERT_FALSE(main.empty());
    EXPECT_EQ(field(tree, "active"), main);
    EXPECT_EQ(field(tree, "beeps"), "1");
    fs::remove_all(work);
}

// The pixels of a window as the X server holds them (xwd's image, header and
// colour table skipped).
std::string window_pixels(const std::string& display, const std::string& window) {
    const std::string file =
        fs::temp_directory_path() / ("corvane_xwd_" + std::to_string(getpid()));
    const std::string grab = "DISPLAY=" + display + " xwd -silent -id " + window + " > " + file;
    if (std::system(grab.c_str()) != 0) {
        return {};
    }
    const std::string image = slurp(file);
    fs::remove(file);
    auto word = [&](std::size_t i) {
        const auto* b = reinterpret_cast<const unsigned char*>(image.data()) + 4 * i;
        return std::size_t{b[0]} << 24 | std::size_t{b[1]} << 16 | std::size_t{b[2]} << 8 | b[3];
    };
    if (image.size() < 100) {
        return {};
    }
    const std::size_t start = word(0) + 12 * word(19); // header, then the colour table
    return start < image.size() ? image.substr(start) : std::string();
}

// When the desktop drops the window's pixels (it is unmapped, as a window
// manager does to minimise it, and mapped again) the program shows its last
// frame at once, though nothing in it changed.
TEST(RealWindow, TheWindowShowsItsPixelsAgainAfterTheDesktopDropsThem) {
    if (!have("Xvfb") || !have("xdotool") || !have("xwd")) {
        GTEST_SKIP() << "Xvfb, xdotool or xwd is not installed";
    }
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const fs::path work =
        fs::temp_directory_path() / ("corvane_real_map_" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work / "script.txt") << "wait 60000\nquit\n";
    const std::string& d = x.display();
    Demo demo(d, work, "script.txt");
    const std::string window = demo_window(d);
    ASSERT_FALSE(window.empty()) << slurp(work / "out.txt");
    // The program's frame, once two grabs 200 ms apart agree (it has shown it).
    std::string before = window_pixels(d, window);
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string again = window_pixels(d, window);
        if (!again.empty() && again == before) {
            break;
        }
        before = again;
    }
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before.find_first_not_of('\0'), std::string::npos) << "a black window";
    const std::string cycle =
        "DISPLAY=" + d + " xdotool windowunmap --sync " + window + " windowmap --sync " + window;
    ASSERT_EQ(std::system(cycle.c_str()), 0);
    std::string after;
    for (int i = 0; i < 200 && after != before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after = window_pixels(d, window);
    }
    EXPECT_TRUE(after == before) << "the window lost its pixels";
    fs::remove_all(work);
}

// When the X server goes away under it (the desktop session ends) the
// program says so and ends, instead of waiting for the server for ever.
TEST(RealWindow, TheProgramEndsWhenTheDisplayCloses) {
    if (!have("Xvfb") || !have("xdotool")) {
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const fs::path work =
        fs::temp_directory_path() / ("corvane_real_end_" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work / "script.txt") << "wait 60000\nquit\n";
    Demo demo(x.display(), work, "script.txt");
    ASSERT_FALSE(demo_window(x.display()).empty()) << slurp(work / "out.txt");
    x.stop();
    EXPECT_EQ(demo.status_within(10000), 1);
    EXPECT_NE(slurp(work / "out.txt").find("corvane: the display closed; the program ends"),
              std::string::npos)
        << slurp(work / "out.txt");
    fs::remove_all(work);
}

// A classic program, built from its own sources through the WinMain entry,
// opens its window on the X server and ends through its own menu.
TEST(RealWindow, AClassicProgramRunsInARealWindow) {
    if (!have("Xvfb")) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const fs::path work =
        fs::temp_directory_path() / ("corvane_real_classic_" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work / "note.txt") << "A note seen in a real window.\n";
    std::ofstream(work / "script.txt") << "wait 1500\ntree tree.json\nmenu File/Exit\n";
    const std::string run = "cd '" + work.string() + "' && DISPLAY=" + x.display() +
                            " timeout 20 '" CLASSIC_NOTE "' --scale 1 --script script.txt NOTE.TXT"
                            " > out.txt 2>&1";
    // It must end by its menu, before the timeout; the status itself is not
    // checked, as a sanitizer build reports what the display libraries keep
    // to the end of the process.
    const int status = std::system(run.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 124) << slurp(work / "out.txt");
    const std::string tree = slurp(work / "tree.json");
    EXPECT_EQ(slurp(work / "out.txt").find("headless"), std::string::npos)
        << "fell back to headless";
    const std::string main = hwnd_of(tree, "Note Viewer");
    ASSERT_FALSE(main.empty()) << tree;
    EXPECT_EQ(field(tree, "active"), main);
    fs::remove_all(work);
}

} // namespace
