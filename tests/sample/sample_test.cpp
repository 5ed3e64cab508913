// crvn_sam driven headless through the script driver, as a user would: the
// main window and its status lines, the four sample tab dialogs, their pages
// and demonstration buttons, the digit-refusing edit control, the File
// commands and the recent-file list.
//
// Sections:
//   1. Helpers: running a script, reading the pages and message boxes
//   2. The main window
//   3. Opening the dialogs
//   4. OK, Cancel and Help
//   5. The demonstration page
//   6. The edit control
//   7. The modeless dialog
//   8. Documents and the profile
//   9. The tour
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <ostream>

#include "driver.h"
#include "golden.h"
#include "script.h"

namespace corvane::sample_test {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// 1. Helpers
// ---------------------------------------------------------------------------

class SampleApp : public ::testing::Test {
protected:
    SampleRun run_;

    // Runs the script, which must end the program cleanly.
    void play(Script script, const std::vector<std::string>& extra = {}) {
        script.quit();
        const RunResult result = run_.run(script.text(), extra);
        ASSERT_EQ(result.exit_code, 0) << result.err << "\nscript:\n" << script.text();
    }

    Json tree(const std::string& name) { return run_.tree(name); }
};

// The topmost tab dialog of the sample; fails the test when there is none.
const Json& sample_dialog(const Json& tree) {
    std::vector<const Json*> dialogs = top_levels(tree, "Corvane Dialog");
    if (dialogs.empty()) {
        throw std::runtime_error("no \"Corvane Dialog\" in the tree");
    }
    return *dialogs.front();
}

// Which page of a sample dialog shows, told by a control only that page has;
// -1 when none shows, -2 when more than one does.
int shown_page(const Json& dialog) {
    const std::vector<WindowPred> marks = {
        with_id(109), with_id(103), with_id(105),
        with_id(108), with_id(106), with_text("Sample Application for\nCorvane V4.0"),
    };
    int shown = -1;
    for (int tab = 0; tab < static_cast<int>(marks.size()); ++tab) {
        const Json* mark = find_first(dialog, marks[tab]);
        if (mark != nullptr && visible(*mark)) {
            shown = shown == -1 ? tab : -2;
        }
    }
    return shown;
}

// The text of the message box captioned "Corvane Sample", or "" when none is up.
std::string help_box_text(const Json& tree) {
    for (const Json* box : top_levels(tree, "Corvane Sample")) {
        for (const Json* s : find_all(*box, with_class("Static"))) {
            if (!text_of(*s).empty()) {
                return text_of(*s);
            }
        }
    }
    return "";
}

int beeps(const Json& tree) {
    return static_cast<int>(tree["beeps"].number());
}

const Json& control(const Json& dialog, int id) {
    for (const Json* c : find_all(dialog, with_id(id))) {
        if (visible(*c)) {
            return *c;
        }
    }
    const Json* any = find_first(dialog, with_id(id));
    if (any == nullptr) {
        throw std::runtime_error("no control " + std::to_string(id));
    }
    return *any;
}

// ---------------------------------------------------------------------------
// 2. The main window
// ---------------------------------------------------------------------------

TEST_F(SampleApp, StartsWithNoneOnEveryStatusLine) {
    play(Script().shot("start.png").tree("start.json"));
    const Json t = tree("start.json");
    ASSERT_EQ(t["windows"].array().size(), 1u);
    EXPECT_EQ(text_of(t["windows"].array()[0]), "Corvane Sample Application - CRVN");
    EXPECT_TRUE(matches_golden(run_.path("start.png"), "main-start.png"));
}

// ---------------------------------------------------------------------------
// 3. Opening the dialogs
// ---------------------------------------------------------------------------

struct OpenCase {
    const char* menu;
    int start_tab;
    const char* golden;
    const char* edit_text; // what the edit page shows at start
    std::vector<std::string> list_items;
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.golden;
}

class OpenDialog : public SampleApp, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenDialog, OpensOnItsStartingTabWithItsCaption) {
    const OpenCase& c = GetParam();
    play(Script().menu(c.menu).shotwin("dialog.png").tree("dialog.json"));
    const Json t = tree("dialog.json");
    const Json& dlg = sample_dialog(t);
    EXPECT_EQ(active_window(t), &dlg);
    EXPECT_EQ(shown_page(dlg), c.start_tab);
    // The focus title window frames the starting caption and has the focus.
    const Json* title = find_first(dlg, with_text("TITLE"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(t["focus"].number(), (*title)["hwnd"].number());
    EXPECT_EQ(text_of(control(dlg, 105)), c.edit_text);
    const Json& list = control(dlg, 106);
    std::vector<std::string> items;
    for (const Json& item : list["items"].array()) {
        items.push_back(item.string());
    }
    EXPECT_EQ(items, c.list_items);
    EXPECT_TRUE(matches_golden(run_.path("dialog.png"), c.golden));
}

const std::vector<std::string> kItems = {"Item 1", "Item 2", "Item 3", "Item 4"};

INSTANTIATE_TEST_SUITE_P(
    EachKind, OpenDialog,
    ::testing::Values(OpenCase{kModalMenu, kAboutTab, "dialog-modal.png", "Sample Text", kItems},
                      OpenCase{kVerticalMenu, kAboutTab, "dialog-vertical.png", "Sample Text",
                               kItems},
                      OpenCase{kSquareMenu, kAboutTab, "dialog-square.png", "Sample Text", kItems},
                      OpenCase{kModelessMenu, kEditTab, "dialog-modeless.png", "", {}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) {
        const std::string golden = info.param.golden;
        return golden.substr(7, golden.size() - 11); // "dialog-modal.png" -> "modal"
    });

TEST_F(SampleApp, AboutBoxOpensFromTheHelpMenuAndClosesWithEnter) {
    play(Script()
             .menu("Help/About This Corvane Sample")
             .shotwin("about.png")
             .tree("open.json")
             .key("return")
             .tree("closed.json"));
    const Json open = tree("open.json");
    ASSERT_EQ(top_levels(open, "About Corvane Sample").size(), 1u);
    EXPECT_EQ(text_of(*active_window(open)), "About Corvane Sample");
    EXPECT_TRUE(top_levels(tree("closed.json"), "About Corvane Sample").empty());
    EXPECT_TRUE(matches_golden(run_.path("about.png"), "about-box.png"));
}

// ---------------------------------------------------------------------------
// 4. OK, Cancel and Help
// ---------------------------------------------------------------------------

TEST_F(SampleApp, HelpNamesTheCurrentTab) {
    play(Script()
             .menu(kModalMenu)
             .click(kModalHelp)
             .tree("help-about.json")
             .shot("help-box.png")
             .key("return")
             .key("ctrl+tab")
             .click(kModalHelp)
             .tree("help-radio.json")
             .key("return")
             .key("esc")
             .menu(kModelessMenu)
             .click(kModelessHelp)
             .tree("help-modeless.json"));
    const Json about = tree("help-about.json");
    EXPECT_EQ(help_box_text(about), "Display Help For : About...");
    const Json* box = top_levels(about, "Corvane Sample").front();
    EXPECT_EQ(active_window(about), box);
    const std::vector<const Json*> buttons = find_all(*box, with_class("Button"));
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(text_of(*buttons[0]), "OK");
    EXPECT_EQ(help_box_text(tree("help-radio.json")), "Display Help For : Radio Buttons");
    EXPECT_EQ(help_box_text(tree("help-modeless.json")), "Display Help For : Edit Control");
    EXPECT_TRUE(matches_golden(run_.path("help-box.png"), "help-box.png"));
}

TEST_F(SampleApp, OkWithCheck1AndCheck3TickedReportsThree) {
    play(Script()
             .menu(kModalMenu)
             .click(modal_tab(kCheckTab, kAboutTab))
             .click(kCheck1)
             .click(kCheck3)
             .tree("ticked.json")
             .click(kModalOK)
             .shot("after-ok.png")
             .tree("after-ok.json"));
    const Json ticked = tree("ticked.json");
    const Json& dlg = sample_dialog(ticked);
    EXPECT_EQ(control(dlg, 103)["checked"].number(), 1);
    EXPECT_EQ(control(dlg, 104)["checked"].number(), 0);
    EXPECT_EQ(control(dlg, 107)["checked"].number(), 1);
    EXPECT_TRUE(top_levels(tree("after-ok.json"), "Corvane Dialog").empty());
    // Check status "3", radio status still "None.", edit status "Sample Text".
    EXPECT_TRUE(matches_golden(run_.path("after-ok.png"), "main-check3.png"));
}

TEST_F(SampleApp, CancelKeepsTheButtonsStatusButTheEditStatusReadsSampleText) {
    play(Script()
             .menu(kModalMenu)
             .click(modal_tab(kCheckTab, kAboutTab))
             .click(kCheck2)
             .click(modal_tab(kRadioTab, kCheckTab))
             .click(kRadio2)
             .click(kModalCancel)
             .shot("after-cancel.png"));
    EXPECT_TRUE(matches_golden(run_.path("after-cancel.png"), "main-cancel.png"));
}

TEST_F(SampleApp, EscCancelsFromAPageControl) {
    play(Script()
             .menu(kModalMenu)
             .click(modal_tab(kCheckTab, kAboutTab))
             .click(kCheck1)
             .key("esc")
             .shot("after-esc.png")
             .tree("after-esc.json"));
    EXPECT_TRUE(top_levels(tree("after-esc.json"), "Corvane Dialog").empty());
    EXPECT_TRUE(same_pixels(run_.path("after-esc.png"),
                            source_dir() / "tests/golden/sample/main-cancel.png"));
}

// ---------------------------------------------------------------------------
// 5. The demonstration page
// ---------------------------------------------------------------------------

TEST_F(SampleApp, ChangeTextOnCheckBoxTabTogglesTheCaption) {
    play(Script()
             .menu(kModalMenu)
             .click(modal_tab(kDemoTab, kAboutTab))
             .click(kChangeTabText)
             .shotwin("hi.png")
             // Help still names the tab that was activated: the copy was made then.
             .click(kModalHelp)
             .tree("help-demos.json")
             .key("return")
             .click(modal_tab(kCheckTab, kDemoTab))
             .click(kModalHelp)
             .tree("help-hi.json")
             .key("return")
             .click(modal_tab(kDemoTab, kCheckTab))
             .click(kChangeTabText)
             .click(modal_tab(kCheckTab, kDemoTab))
             .click(kModalHelp)
             .tree("help-back.json"));
    EXPECT_EQ(help_box_text(tree("help-demos.json")), "Display Help For : Demos");
    EXPECT_EQ(help_box_text(tree("help-hi.json")), "Display Help For : Hi!");
    EXPECT_EQ(help_box_text(tree("help-back.json")), "Display Help For : Check Boxes");
    EXPECT_TRUE(matches_golden(run_.path("hi.png"), "dialog-modal-hi.png"));
}

TEST_F(SampleApp, ADisabledCheckBoxTabBeepsForClickAndCtrlTab) {
    play(Script()
             .menu(kModalMenu)
             .click(modal_tab(kDemoTab, kAboutTab))
             .click(kToggleTab)
             .shotwin("disabled.png")
             .tree("disabled.json")
             .click(modal_tab(kCheckTab, kDemoTab))
             .tree("clicked.json")
             .click(modal_tab(kRadioTab, kDemoTab))
             .key("ctrl+tab")
             .tree("ctrl-tab.json")
             .key("ctrl+tab")
             .tree("ctrl-tab-again.json")
             .click(modal_tab(kDemoTab, kRadioTab))
             .click(kToggleTab)
             .click(modal_tab(kCheckTab, kDemoTab))
             .tree("enabled.json"));
    const int before = beeps(tree("disabled.json"));
    const Json clicked = tree("clicked.json");
    EXPECT_EQ(beeps(clicked), before + 1);
    EXPECT_EQ(shown_page(sample_dialog(clicked)), kDemoTab);
    const Json ctrl_tab = tree("ctrl-tab.json");
    EXPECT_EQ(beeps(ctrl_tab), before + 2);
    EXPECT_EQ(shown_page(sample_dialog(ctrl_tab)), kRadioTab);
    // The refused tab does not become current: Ctrl+Tab keeps meeting it.
    const Json again = tree("ctrl-tab-again.json");
    EXPECT_EQ(beeps(again), before + 3);
    EXPECT_EQ(shown_page(sample_dialog(again)), kRadioTab);
    const Json enabled = tree("enabled.json");
    EXPECT_EQ(beeps(enabled), before + 3);
    EXPECT_EQ(shown_page(sample_dialog(enabled)), kCheckTab);
    EXPECT_TRUE(matches_golden(run_.path("disabled.png"), "dialog-modal-disabled.png"));
}

// Positions in the vertical sample dialog, which opens at the same corner.
constexpr Point kVerticalAnotherDialog{205, 83};
constexpr Point kVerticalCheck1{123, 82};
constexpr Point kVerticalOK{432, 82};

TEST_F(SampleApp, AnotherDialogOpensAPlainDialogOverAnyKind) {
    // Over the vertical dialog: the nested one is horizontal. It writes the
    // view's texts on OK; the first dialog's OK then overwrites the check
    // status, while the radio status, which it leaves alone, stays the nested one's.
    play(Script()
             .menu(kVerticalMenu)
             .key("ctrl+shift+tab")
             .key("ctrl+shift+tab")
             .click(kVerticalAnotherDialog)
             .tree("nested.json")
             .click(modal_tab(kCheckTab, kAboutTab))
             .click(kCheck2)
             .click(modal_tab(kRadioTab, kCheckTab))
             .click(kRadio2)
             .click(kModalOK)
             .tree("nested-closed.json")
             .key("ctrl+shift+tab")
             .key("ctrl+shift+tab")
             .click(kVerticalCheck1)
             .tree("first-ticked.json")
             .click(kVerticalOK)
             .shot("after.png")
             .tree("after.json"));
    const Json nested = tree("nested.json");
    const std::vector<const Json*> dialogs = top_levels(nested, "Corvane Dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(active_window(nested), dialogs[0]);
    EXPECT_EQ(shown_page(*dialogs[0]), kAboutTab);
    // The plain style: the focus title window lies across the top, where the
    // vertical dialog's stands upright.
    const auto title_is_wide = [](const Json& dlg) {
        const std::vector<Json>& r = (*find_first(dlg, with_text("TITLE")))["rect"].array();
        return r[2].number() - r[0].number() > r[3].number() - r[1].number();
    };
    EXPECT_TRUE(title_is_wide(*dialogs[0]));
    EXPECT_FALSE(title_is_wide(*dialogs[1]));

    const Json closed = tree("nested-closed.json");
    ASSERT_EQ(top_levels(closed, "Corvane Dialog").size(), 1u);
    EXPECT_EQ(active_window(closed), top_levels(closed, "Corvane Dialog").front());
    EXPECT_EQ(control(sample_dialog(tree("first-ticked.json")), 103)["checked"].number(), 1);
    EXPECT_TRUE(top_levels(tree("after.json"), "Corvane Dialog").empty());
    // Check status "1" (the first dialog), radio status "2" (the nested one).
    EXPECT_TRUE(matches_golden(run_.path("after.png"), "main-nested.png"));
}

// ---------------------------------------------------------------------------
// 6. The edit control
// ---------------------------------------------------------------------------

TEST_F(SampleApp, TheEditPageRefusesTypedDigitsButTakesPastedOnes) {
    play(Script()
             // The modeless dialog's edit takes digits: they go to the clipboard.
             .menu(kModelessMenu)
             .click(kModelessEdit)
             .type("123")
             .key("home")
             .key("shift+end")
             .key("ctrl+insert")
             .tree("modeless.json")
             .key("esc")
             .menu(kModalMenu)
             .click(modal_tab(kEditTab, kAboutTab))
             .click(kModalEdit)
             .key("home")
             .key("shift+end")
             .tree("selected.json")
             .type("a1 B")
             .tree("typed.json")
             .key("backspace")
             .tree("backspace.json")
             .key("shift+insert")
             .tree("pasted.json"));
    EXPECT_EQ(text_of(control(sample_dialog(tree("modeless.json")), 105)), "123");
    const int before = beeps(tree("selected.json"));
    const Json typed = tree("typed.json");
    EXPECT_EQ(text_of(control(sample_dialog(typed), 105)), "aB");
    EXPECT_EQ(beeps(typed), before + 2) << "one beep for the digit, one for the space";
    const Json backspace = tree("backspace.json");
    EXPECT_EQ(text_of(control(sample_dialog(backspace), 105)), "a");
    EXPECT_EQ(beeps(backspace), before + 2);
    const Json pasted = tree("pasted.json");
    EXPECT_EQ(text_of(control(sample_dialog(pasted), 105)), "a123");
    EXPECT_EQ(beeps(pasted), before + 2);
}

// ---------------------------------------------------------------------------
// 7. The modeless dialog
// ---------------------------------------------------------------------------

TEST_F(SampleApp, SeveralModelessDialogsLiveAtOnceAndOkDestroysEach) {
    // The first dialog covers the menu bar: the user clicks the main window's
    // uncovered bottom to activate it and opens the second from the keyboard.
    play(Script()
             .menu(kModelessMenu)
             .click(kMainWindowBottom)
             .key("alt+d")
             .key("m")
             .tree("two.json")
             .click(kModelessEdit)
             .type("second 2")
             .click(kModelessOK)
             .tree("one.json")
             .click(kModelessOK)
             .tree("none.json")
             .shot("after.png"));
    const Json two = tree("two.json");
    const std::vector<const Json*> dialogs = top_levels(two, "Corvane Dialog");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_NE((*dialogs[0])["hwnd"].number(), (*dialogs[1])["hwnd"].number());
    for (const Json* dlg : dialogs) {
        EXPECT_TRUE(visible(*dlg));
        EXPECT_EQ(shown_page(*dlg), kEditTab);
    }
    // Closed windows are gone from the tree, not merely hidden.
    const Json one = tree("one.json");
    ASSERT_EQ(top_levels(one, "Corvane Dialog").size(), 1u);
    EXPECT_EQ(sample_dialog(one)["hwnd"].number(), (*dialogs[1])["hwnd"].number());
    EXPECT_TRUE(top_levels(tree("none.json"), "Corvane Dialog").empty());
    // The second OK wrote an empty edit text over "second 2".
    EXPECT_TRUE(matches_golden(run_.path("after.png"), "main-modeless-empty.png"));
}

TEST_F(SampleApp, TheModelessDialogHandsTheWholeEditTextToTheView) {
    // 110 characters; the last ones would be lost if the text were cut at 99.
    const std::string text = std::string(96, '.') + "0123456789ABCD";
    play(Script()
             .menu(kModelessMenu)
             .click(kModelessEdit)
             .type(text)
             .tree("typed.json")
             .click(kModelessOK)
             .shot("after-ok.png")
             // OK does not repaint the view; File New does.
             .menu("File/New")
             .shot("after.png"),
         {"--screen", "1280x480"});
    EXPECT_EQ(text_of(control(sample_dialog(tree("typed.json")), 105)), text);
    EXPECT_TRUE(matches_golden(run_.path("after.png"), "main-modeless-long-text.png"));
    // Until then only the part the dialog uncovered shows the new text.
    EXPECT_FALSE(same_pixels(run_.path("after-ok.png"), run_.path("after.png")));
}

// ---------------------------------------------------------------------------
// 8. Documents and the profile
// ---------------------------------------------------------------------------

// Types a path into the file dialog's name field and takes it with Enter.
Script& choose_file(Script& script, const std::string& menu, const fs::path& path) {
    return script.menu(menu).key("home").key("shift+end").type(path.string()).key("return");
}

TEST_F(SampleApp, FileCommandsOpenAnyFileAndSaveEmptyDocuments) {
    const fs::path other = run_.path("letter.txt");
    write_file(other, "Some words that the document does not read.\n");
    const fs::path saved = run_.path("saved.crv");
    Script script;
    choose_file(script, "File/Save As...", saved).tree("saved.json");
    choose_file(script, "File/Open...", other).tree("opened.json");
    script.menu("File/New").tree("new.json").menu("File/Exit");
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;

    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(fs::file_size(saved), 0u);
    EXPECT_EQ(text_of(tree("saved.json")["windows"].array()[0]),
              "Corvane Sample Application - saved.crv");
    EXPECT_EQ(text_of(tree("opened.json")["windows"].array()[0]),
              "Corvane Sample Application - letter.txt");
    EXPECT_EQ(read_file(other), "Some words that the document does not read.\n");
    EXPECT_EQ(text_of(tree("new.json")["windows"].array()[0]), "Corvane Sample Application - CRVN");
}

TEST_F(SampleApp, TheRecentFileListIsReadAndNeverWrittenBack) {
    const fs::path recent = run_.path("recent.crv");
    const fs::path other = run_.path("other.crv");
    write_file(recent, "");
    write_file(other, "");
    const fs::path profile = run_.config_dir() / "corvane" / "crvn_sam.INI";
    fs::create_directories(profile.parent_path());
    const std::string settings = "[Recent File List]\nFile1=" + recent.string() + "\n";
    write_file(profile, settings);

    Script script;
    // Alt+F opens the File menu; its first recent file is "&1 <path>".
    script.key("alt+f").key("1").tree("recent.json");
    choose_file(script, "File/Open...", other).tree("other.json");
    script.menu("File/Exit");
    const RunResult result = run_.run(script.text());
    ASSERT_EQ(result.exit_code, 0) << result.err;

    EXPECT_EQ(text_of(tree("recent.json")["windows"].array()[0]),
              "Corvane Sample Application - recent.crv");
    EXPECT_EQ(text_of(tree("other.json")["windows"].array()[0]),
              "Corvane Sample Application - other.crv");
    EXPECT_EQ(read_file(profile), settings);
}

// ---------------------------------------------------------------------------
// 9. The tour
// ---------------------------------------------------------------------------

TEST_F(SampleApp, TheTourWritesAShotForEveryStepAndSaysWhere) {
    const fs::path dir = run_.path("tour");
    const RunResult result = run_program({sample_exe().string(), "--tour", dir.string()},
                                         {"XDG_CONFIG_HOME=" + run_.config_dir().string()});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    std::vector<fs::path> listed;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(dir.string() + "/");
        if (at != std::string::npos) {
            listed.push_back(line.substr(at));
        }
    }
    ASSERT_EQ(listed.size(), 13u) << result.out;
    for (const fs::path& shot : listed) {
        EXPECT_TRUE(fs::is_regular_file(shot)) << shot;
    }
    // The tour's first steps show what the golden images show.
    const fs::path golden = source_dir() / "tests/golden/sample";
    EXPECT_TRUE(same_pixels(dir / "01-main-window.png", golden / "main-start.png"));
    EXPECT_TRUE(same_pixels(dir / "02-modal-dialog.png", golden / "dialog-modal.png"));
    EXPECT_TRUE(matches_golden(dir / "07-main-after-ok.png", "main-tour-after-ok.png"));
}

} // namespace
} // namespace corvane::sample_test
