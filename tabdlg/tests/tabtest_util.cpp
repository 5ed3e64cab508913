/*
 * Packs named dialog templates into one in-memory image registered as a module, and starts the
 * platform headless for the tests.
 */
#include "tabtest_util.h"

#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/user/platform.h"

namespace tabtest {

HINSTANCE
RegisterTemplates(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& templates) {
    using corvane::kernel::ResName;
    std::vector<std::uint8_t> image;
    for (const auto& [name, bytes] : templates) {
        corvane::kernel::append_res(image, ResName::from_ordinal(corvane::kernel::kResDialog),
                                    ResName::from_name(name), 0x1030, bytes);
    }
    return corvane::kernel::register_module(image, "tabtest");
}

void StartPlatform() {
    // The initialiser of a static local runs on the first call only, so further calls start
    // nothing. argc leaves out the closing null of argv.
    static const bool bStarted = [] {
        static char arg0[] = "tabdlg_test";
        static char arg1[] = "--headless";
        static char* argv[] = {arg0, arg1, nullptr};
        int argc = 2;
        return corvane::user::platform_start(argc, argv);
    }();
    (void)bStarted;
}

} // namespace tabtest
