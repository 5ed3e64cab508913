// crvn_sam under input that its modal loops do not expect, through the script
// driver, with the window tree as evidence: clicks on windows that a modal
// popup disabled, closing the main window under a modal loop, Alt+F4 from
// every kind of control, the focus and the default button after a message
// box and after a tab change, repaints after a nested dialog, keys of greyed
// commands, and a display that shows nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver.h"
#include "golden.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

class SampleInput : public ::testing::Test {
protected:
    SampleRun run_;

    void play(Script script) {
        script.quit();
        const RunResult result = run_.run(script.text());
        ASSERT_EQ(result.exit_code, 0) << result.err << "\nscript:\n" << script.text();
    }

    Json tree(const std::string& name) { return run_.tree(name); }
};

int beeps(const Json& tree) {
    return static_cast<int>(tree["beeps"].number());
}

int handle(const Json* window) {
    return window ? static_cast<int>((*window)["hwnd"].number()) : -1;
}

int focus(const Json& tree) {
    return static_cast<int>(tree["focus"].number());
}

bool enabled(const Json& window) {
    return window["enabled"].boolean();
}

std::vector<const Json*> visible_top_levels(const Json& tree) {
    std::vector<const Json*> out;
    for (const Json& w : tree["windows"].array()) {
        if (visible(w)) {
            out.push_back(&w);
        }
    }
    return out;
}

// The visible push button of the dialog with that text.
const Json* button(const Json& dialog, const std::string& text) {
    for (const Json* b : find_all(dialog, with_text(text))) {
        if (visible(*b) && (*b)["class"].string() == "Button") {
            return b;
        }
    }
    return nullptr;
}

bool has_default_frame(const Json& push_button) {
    return (std::stoul(push_button["style"].string(), nullptr, 16) & 0x0F) == 1; // BS_DEFPUSHBUTTON
}

const Json& top_level(const Json& tree, const std::string& text) {
    const std::vector<const Json*> found = top_levels(tree, text);
    if (found.empty()) {
        throw std::runtime_error("no top-level window \"" + text + "\"");
    }
    return *found.front();
}

constexpr const char* kDialog = "Corvane Dialog";
constexpr const char* kHelpBox = "Corvane Sample";
constexpr const char* kMain = "Corvane Sample Application - CRVN";
constexpr Point kSaveAsOK{412, 63};
constexpr Point kMainWindowRight{460, 300}; // beside the modal tab dialog

// ---------------------------------------------------------------------------
// Windows that a modal popup disabled
// ---------------------------------------------------------------------------

TEST_F(SampleInput, AClickUnderTheHelpBoxBeepsAndLeavesTheBoxInCharge) {
    play(Script()
             .menu(kModalMenu)
             .click(kModalHelp)
             .tree("box.json")
             .click(kModalOK) // the tab dialog's OK, under the box's edge
             .tree("clicked.json")
             .key("return")
             .tree("closed.json"));
    const Json box = tree("box.json");
    const Json clicked = tree("clicked.json");
    EXPECT_EQ(beeps(clicked), beeps(box) + 1);
    ASSERT_EQ(top_levels(clicked, kDialog).size(), 1u);
    EXPECT_TRUE(visible(top_level(clicked, kDialog)));
    EXPECT_FALSE(enabled(top_level(clicked, kDialog)));
    EXPECT_EQ(active_window(clicked), &top_level(clicked, kHelpBox));
    // Enter still reaches the box, and the dialog is back in charge.
    const Json closed = tree("closed.json");
    EXPECT_TRUE(top_levels(closed, kHelpBox).empty());
    EXPECT_EQ(active_window(closed), &top_level(closed, kDialog));
}

TEST_F(SampleInput, ADoubleClickOnSaveAsOverAFileAsksOnce) {
    const auto existing = run_.path("taken.crv");
    write_file(existing, "");
    play(Script()
             .menu("File/Save As...")
             .key("home")
             .key("shift+end")
             .type(existing.string())
             .line("dblclick " + std::to_string(kSaveAsOK.x) + " " + std::to_string(kSaveAsOK.y))
             .tree("asked.json")
             .key("return")
             .tree("answered.json"));
    const Json asked = tree("asked.json");
    // The replace question (captioned as its dialog), the Save As dialog
    // under it and the main window.
    EXPECT_EQ(visible_top_levels(asked).size(), 3u);
    const std::vector<const Json*> save_as = top_levels(asked, "Save As");
    ASSERT_EQ(save_as.size(), 2u);
    EXPECT_EQ(active_window(asked), save_as[0]);
    EXPECT_FALSE(enabled(*save_as[1]));
    const Json answered = tree("answered.json");
    ASSERT_EQ(visible_top_levels(answered).size(), 1u);
    EXPECT_TRUE(enabled(*visible_top_levels(answered).front()));
}

TEST_F(SampleInput, AClickOnTheDisabledMainWindowBringsTheDialogForward) {
    play(Script()
             .menu(kModalMenu)
             .tree("open.json")
             .click(kMainWindowRight)
             .tree("clicked.json")
             .key("ctrl+tab")
             .tree("tabbed.json")
             .key("alt+f4")
             .tree("closed.json"));
    const Json open = tree("open.json");
    const Json clicked = tree("clicked.json");
    EXPECT_EQ(beeps(clicked), beeps(open) + 1);
    const Json& dialog = top_level(clicked, kDialog);
    EXPECT_EQ(active_window(clicked), &dialog);
    EXPECT_NE(find_first(dialog, [&](const Json& w) { return handle(&w) == focus(clicked); }),
              nullptr)
        << "the focus stays in the dialog";
    EXPECT_EQ(&clicked["windows"].array().front(), &dialog) << "on top";
    // The dialog's keys work: Ctrl+Tab changes the tab, Alt+F4 ends the
    // dialog and not the main window.
    EXPECT_EQ(beeps(tree("tabbed.json")), beeps(clicked));
    const Json closed = tree("closed.json");
    EXPECT_TRUE(top_levels(closed, kDialog).empty());
    EXPECT_EQ(active_window(closed), &top_level(closed, kMain));
}

// ---------------------------------------------------------------------------
// Closing the main window under a modal loop
// ---------------------------------------------------------------------------

// File Exit posted while a modal loop runs ends the loops as cancelled, one
// after the other, and then the program; the status lines were never
// written. (The sanitizer build catches any use of the deleted view.)
TEST_F(SampleInput, FileExitUnderModalLoopsEndsThemAndThenTheProgram) {
    const std::vector<Script> cases = {
        Script().menu(kModalMenu).tree("up.json"),
        Script().menu(kModalMenu).click(kModalHelp).tree("up.json"),
        Script().menu("Help/About This Corvane Sample").tree("up.json"),
        Script().menu("File/Save As...").tree("up.json"),
    };
    for (const Script& up : cases) {
        SCOPED_TRACE(up.text());
        Script script = up;
        script.line("command 57665").wait().tree("after.json");
        const RunResult result = run_.run(script.text());
        ASSERT_EQ(result.exit_code, 0) << result.err;
        EXPECT_FALSE(visible_top_levels(tree("up.json")).empty());
        EXPECT_FALSE(std::filesystem::exists(run_.path("after.json")))
            << "the program had ended before the tree";
        std::filesystem::remove(run_.path("up.json"));
    }
}

// ---------------------------------------------------------------------------
// Keys from every control
// ---------------------------------------------------------------------------

TEST_F(SampleInput, AltF4EndsTheDialogFromEveryKindOfControl) {
    struct Case {
        const char* name;
        Script focus;
    };
    const Case cases[] = {
        {"check box", Script().click(modal_tab(kCheckTab, kAboutTab)).click(kCheck1)},
        {"radio button", Script().click(modal_tab(kRadioTab, kAboutTab)).click(kRadio2)},
        {"edit control", Script().click(modal_tab(kEditTab, kAboutTab)).click(kModalEdit)},
        {"list box", Script().click(modal_tab(kListTab, kAboutTab)).click({150, 150})},
        {"push button", Script().key("tab").key("tab")},
        {"title window", Script()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.menu(kModalMenu)
            .line(c.focus.text())
            .tree("focused.json")
            .key("alt+f4")
            .tree("after.json");
        play(script);
        const Json after = tree("after.json");
        EXPECT_TRUE(top_levels(after, kDialog).empty());
        EXPECT_EQ(beeps(after), beeps(tree("focused.json")));
        EXPECT_EQ(active_window(after), &top_level(after, kMain));
    }
}

TEST_F(SampleInput, TheKeyOfAGreyedCommandIsSilentWithOrWithoutAlt) {
    play(Script().key("alt+backspace").key("ctrl+z").tree("keys.json"));
    EXPECT_EQ(beeps(tree("keys.json")), 0);
}

// ---------------------------------------------------------------------------
// The focus and the default button
// ---------------------------------------------------------------------------

TEST_F(SampleInput, TheFocusGoesBackToHelpAfterItsBoxAndEnterFiresHelp) {
    play(Script()
             .menu(kModalMenu)
             .click(kModalHelp)
             .key("return")
             .tree("back.json")
             .key("return")
             .tree("again.json")
             .key("return"));
    const Json back = tree("back.json");
    const Json& dialog = top_level(back, kDialog);
    EXPECT_EQ(active_window(back), &dialog);
    ASSERT_NE(button(dialog, "Help"), nullptr);
    EXPECT_EQ(focus(back), handle(button(dialog, "Help")));
    EXPECT_TRUE(has_default_frame(*button(dialog, "Help")));
    EXPECT_FALSE(has_default_frame(*button(dialog, "OK")));
    EXPECT_EQ(top_levels(tree("again.json"), kHelpBox).size(), 1u) << "Enter pressed Help";
}

TEST_F(SampleInput, TheNewPagesOKIsTheDefaultAfterATabChangeFromCancelOrHelp) {
    // Tab from the title window: Cancel, Help.
    for (int tabs : {1, 2}) {
        SCOPED_TRACE(tabs == 1 ? "from Cancel" : "from Help");
        Script script;
        script.menu(kModalMenu);
        for (int i = 0; i < tabs; ++i) {
            script.key("tab");
        }
        script.tree("before.json").key("ctrl+tab").tree("after.json");
        play(script);
        const Json before = tree("before.json");
        EXPECT_EQ(focus(before),
                  handle(button(top_level(before, kDialog), tabs == 1 ? "Cancel" : "Help")));
        const Json after = tree("after.json");
        const Json& dialog = top_level(after, kDialog);
        ASSERT_NE(button(dialog, "OK"), nullptr);
        EXPECT_TRUE(has_default_frame(*button(dialog, "OK")));
        // Only the buttons that can be seen hold the frame.
        for (const Json* b : find_all(dialog, with_class("Button"))) {
            if (!visible(*b)) {
                EXPECT_FALSE(has_default_frame(*b)) << text_of(*b);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Repaints
// ---------------------------------------------------------------------------

TEST_F(SampleInput, TheFirstDialogIsWhollyPaintedAfterTheNestedOneCloses) {
    struct Case {
        const char* name;
        Script close;
    };
    const Case cases[] = {
        {"Esc", Script().key("esc")},
        {"Enter", Script().key("return")},
        {"dragged aside, then Esc", Script().line("drag 200 30 400 300").key("esc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script script;
        script.menu(kModalMenu)
            .click(modal_tab(kDemoTab, kAboutTab))
            .click(kAnotherDialog)
            .tree("nested.json")
            .line(c.close.text())
            .shot("seen.png")
            .repaint()
            .shot("repainted.png")
            .tree("closed.json");
        play(script);
        EXPECT_EQ(top_levels(tree("nested.json"), kDialog).size(), 2u);
        EXPECT_EQ(top_levels(tree("closed.json"), kDialog).size(), 1u);
        EXPECT_TRUE(same_pixels(run_.path("seen.png"), run_.path("repainted.png")));
    }
}

// The message trace of a run of the script: the WM_PAINT and WM_ERASEBKGND
// lines that went to the window with that handle.
int paints_of(SampleRun& run, const std::string& script, int hwnd) {
    write_file(run.path("script.txt"), script);
    const RunResult result = run_program(
        {sample_exe().string(), "--headless", "--script", run.path("script.txt").string()},
        {"CORVANE_TRACE=msg", "XDG_CONFIG_HOME=" + run.config_dir().string()});
    char tag[8];
    std::snprintf(tag, sizeof tag, " %04X ", static_cast<unsigned>(hwnd));
    int n = 0;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(tag) != std::string::npos &&
            (line.find("WM_PAINT") != std::string::npos ||
             line.find("WM_ERASEBKGND") != std::string::npos)) {
            ++n;
        }
    }
    return n;
}

// A tab click repaints the dialog only: the main window and its view under
// the dialog stay as they are.
TEST_F(SampleInput, ATabClickRepaintsNothingUnderTheDialog) {
    play(Script().menu(kModalMenu).tree("open.json"));
    const Json open = tree("open.json");
    const Json& main = top_level(open, kMain);
    const int frame = handle(&main);
    const int view = handle(&main["children"].array().front());
    const std::string opened = "menu " + std::string(kModalMenu) + "\nwait\n";
    const std::string clicked = opened + "click " +
                                std::to_string(modal_tab(kCheckTab, kAboutTab).x) + " " +
                                std::to_string(modal_tab(kCheckTab, kAboutTab).y) + "\nwait\n";
    for (int hwnd : {frame, view}) {
        EXPECT_EQ(paints_of(run_, clicked + "quit\n", hwnd),
                  paints_of(run_, opened + "quit\n", hwnd))
            << "window " << hwnd;
    }
}

// ---------------------------------------------------------------------------
// No display
// ---------------------------------------------------------------------------

// A display that shows nothing (no X server, or SDL's offscreen or dummy
// driver) is no display: the program says so and runs headless.
TEST_F(SampleInput, ADisplayThatShowsNothingMeansHeadless) {
    // A display number no X server listens on.
    int number = 77;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
        ++number;
    }
    for (const char* driver : {"", "offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        write_file(run_.path("script.txt"), "tree " + run_.path("tree.json").string() + "\n");
        // The D-Bus library that SDL's video start opens keeps its memory to
        // the end of the process, which the leak checker of a sanitizer build
        // would report.
        write_file(run_.path("lsan.supp"), "leak:libdbus-1.so\n");
        std::vector<std::string> env = {
            "DISPLAY=:" + std::to_string(number), "XDG_CONFIG_HOME=" + run_.config_dir().string(),
            "HOME=" + run_.dir().string(),
            "LSAN_OPTIONS=suppressions=" + run_.path("lsan.supp").string()};
        if (*driver) {
            env.push_back(std::string("SDL_VIDEODRIVER=") + driver);
        }
        const RunResult result = run_program(
            {sample_exe().string(), "--script", run_.path("script.txt").string()}, env, 60);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_NE(result.err.find("running headless"), std::string::npos) << result.err;
        EXPECT_EQ(text_of(tree("tree.json")["windows"].array()[0]), kMain);
    }
}

} // namespace
} // namespace corvane::sample_test
