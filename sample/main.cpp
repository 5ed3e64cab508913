// The program's start: the platform's host options come off the command
// line, and --tour DIR swaps in the built-in headless tour; the rest of the
// command line goes to the application, which does not look at it.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <afxwin.h>

#include "corvane/kernel/module.h"
#include "corvane/user/platform.h"
#include "corvane/script/script.h"

#include "tour.h"

int main(int argc, char** argv) {
    // --tour DIR runs headless, so --headless joins the options when missing.
    std::string strTourDir;
    std::vector<char*> args;
    bool bHeadless = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tour") == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "crvn_sam: --tour needs a folder\n");
                return 2;
            }
            strTourDir = argv[++i];
            continue;
        }
        bHeadless = bHeadless || std::strcmp(argv[i], "--headless") == 0;
        args.push_back(argv[i]);
    }
    static char szHeadless[] = "--headless";
    if (!strTourDir.empty() && !bHeadless) {
        args.insert(args.begin() + 1, szHeadless);
    }
    int nArgs = static_cast<int>(args.size());
    args.push_back(nullptr);

    if (!strTourDir.empty() && !TourPrepare(strTourDir)) {
        return 2;
    }
    if (!corvane::user::platform_start(nArgs, args.data(),
                                       "  --tour DIR      walk through the dialogs headless, a "
                                       "screenshot a step into DIR\n")) {
        return 2;
    }
    if (!strTourDir.empty()) {
        corvane::user::load_script(TourScript(strTourDir), "tour");
    }

    std::string strCommandLine = corvane::user::command_line(nArgs, args.data());
    int nStatus = AfxWinMain(corvane::kernel::main_instance(), HINSTANCE(), strCommandLine.data(),
                             SW_SHOWNORMAL);
    nStatus = corvane::user::platform_stop(nStatus);
    if (!strTourDir.empty() && nStatus == 0) {
        TourReport(strTourDir);
    }
    return nStatus;
}
