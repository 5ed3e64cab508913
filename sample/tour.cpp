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

// Screen positions are those of the default 640 x 480 screen.
const TourStep kTourSteps[] = {
    {"01-main-window.png", "", true},
    {"02-modal-dialog.png", "menu Dialog/Bring Up Modal Corvane Dialog...\n", false},
    {"03-modal-radio-buttons.png", "key ctrl+tab\n", false},
    {"04-modal-check-boxes.png", "key ctrl+tab\n", false},
    {"05-modal-edit-control.png", "key ctrl+tab\n", false},
    {"06-help-message-box.png", "", true},
    {"07-main-after-ok.png", "key return\nkey esc\n", true},
    {"08-vertical-dialog.png", "menu Dialog/Bring Up Vertical-Style Corvane Dialog\n", false},
    {"09-vertical-list-box.png", "key ctrl+shift+tab\n", false},
    {"10-square-tab-dialog.png", "key esc\nmenu Dialog/Bring Up Corvane Square Tab Dialog\n",
     false},
    {"11-modeless-dialog.png", "key esc\nmenu Dialog/Bring Up Modeless Corvane Dialog\n", false},
    {"12-about-box.png", "key esc\nmenu Help/About This Corvane Sample\n", false},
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
        if (std::filesystem::exists(shot))
            std::printf("  %s\n", shot.string().c_str());
    }
}
