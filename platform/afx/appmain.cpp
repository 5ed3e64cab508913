// The program's start for applications of the framework: the platform's host
// options are taken off the command line, the rest becomes the application's.
#include <string>

#include "afxwin.h"
#include "corvane/dialogs/fatal_box.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/task.h"
#include "corvane/user/platform.h"

int main(int argc, char** argv) {
    if (!corvane::user::platform_start(argc, argv)) {
        return 2;
    }
    corvane::kernel::set_fatal_box_hook(corvane::user::show_fatal_box);
    std::string command_line = corvane::user::command_line(argc, argv);
    int status = AfxWinMain(corvane::kernel::main_instance(), HINSTANCE(), command_line.data(),
                            SW_SHOWNORMAL);
    return corvane::user::platform_stop(status);
}
