// The tour's steps: what is done, then the screenshot that shows it.
#include "tour.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

struct TourStep {
    const char* pszShot;     // file name of the step's screenshot
    const char* pszCommands; // script lines run before it, '\n' after each
    bool bWholeScreen;       // the screen, or only the active window
};

// Screen positions are those of the default 640 x 480 screen, where the
// dialogs open at the top-left corner.
const TourStep kTourSteps[] = {
    {"01-main-window.png", "", true},
    {"02-modal-dialog.png", "menu Dialog/Bring Up Modal Corvane Dialog...\n", false},
    // A click on "Radio Buttons" in the row behind.
    {"03-modal-radio-buttons.png", "click 105 68\n", false},
    // Ctrl+Tab to "Check Boxes"; Check1 and Check3 ticked.
    {"04-modal-check-boxes.png", "key ctrl+tab\nclick 60 126\nclick 60 178\n", false},
    // Ctrl+Tab to "Edit Control"; the text replaced (digits would beep).
    {"05-modal-edit-control.png",
     "key ctrl+tab\nclick 136 148\nkey home\nkey shift+end\ntype Hello\n", false},
    {"06-help-message-box.png", "click 369 184\n", true},
    // The message box closed, then OK: the view shows what the dialog held.
    {"07-main-after-ok.png", "key return\nwait\nclick 369 126\n", true},
    {"08-vertical-dialog.png", "menu Dialog/Bring Up Vertical-Style Corvane Dialog\n", false},
    {"09-vertical-list-box.png", "key ctrl+shift+tab\n", false},
    {"10-square-tab-dialog.png", "key esc\nmenu Dialog/Bring Up Corvane Square Tab Dialog\n",
     false},
    {"11-modeless-dialog.png", "key esc\nmenu Dialog/Bring Up Modeless Corvane Dialog\n", false},
    // A click on the "Demos" tab at the far left.
    {"12-modeless-demos.png", "click 30 104\n", false},
    {"13-about-box.png", "key esc\nmenu Help/About This Corvane Sample\n", false},
};

} // namespace

bool TourPrepare(const std::string& strDir) {
    std::error_code ec;
    std::filesystem::create_directories(strDir, ec);
    if (ec || !std::filesystem::is_directory(strDir)) {
        std::fprintf(stderr, "crvn_sam: cannot make the tour folder %s\n", strDir.c_str());
        return false;
    }
    return true;
}

std::string TourScript(const std::string& strDir) {
    std::string strScript = "# The tour of crvn_sam\n";
    for (const TourStep& step : kTourSteps) {
        strScript += step.pszCommands;
        strScript += "wait\n";
        strScript += step.bWholeScreen ? "shot " : "shotwin ";
        strScript += (std::filesystem::path(strDir) / step.pszShot).string();
        strScript += "\n";
    }
    strScript += "key return\nquit\n";
    return strScript;
}

void TourReport(const std::string& strDir) {
    std::printf("The tour's screenshots are in %s:\n", strDir.c_str());
    for (const TourStep& step : kTourSteps) {
        const std::filesystem::path shot = std::filesystem::path(strDir) / step.pszShot;
        if (std::filesystem::exists(shot)) {
            std::printf("  %s\n", shot.string().c_str());
        }
    }
}
