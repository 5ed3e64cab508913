/*
 * Brings up the headless platform and supplies the tests with their measures and materials. A test
 * starts the platform, takes a snapshot of the live objects, does its work and takes another; a
 * leak shows as two unequal Counts, which the stream operator spells out. Resources read from
 * SAMPLE_RES or made up by a test are packed into one image and registered as a module.
 */
#include "reliability_util.h"

#include <afxwin.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "corvane/kernel/module.h"
#include "corvane/user/platform.h"
#include "corvane/user/state.h"

namespace reliability {

void start_platform() {
    // The static makes the platform start once per process, however many tests call this. A failed
    // start is remembered as well, so each later call throws again without another try.
    static const bool started = [] {
        static char arg0[] = "reliability_tests";
        static char arg1[] = "--headless";
        static char* argv[] = {arg0, arg1, nullptr};
        int argc = 2;
        return corvane::user::platform_start(argc, argv);
    }();
    if (!started) {
        throw std::runtime_error("the headless platform did not start");
    }
}

bool start_application(const char* program) {
    static std::string name;
    name = program;
    static char headless[] = "--headless";
    static char* argv[] = {name.data(), headless, nullptr};
    int argc = 2;
    if (!corvane::user::platform_start(argc, argv)) {
        return false;
    }
    static char command_line[] = "";
    // The order matters: InitInstance runs only if AfxWinInit succeeded, since || stops at the
    // first failure.
    if (!AfxWinInit(corvane::kernel::main_instance(), HINSTANCE(), command_line, SW_SHOWNORMAL) ||
        !AfxGetApp()->InitInstance()) {
        return false;
    }
    corvane::user::run_until_idle();
    return true;
}

Counts counts_now() {
    return {corvane::kernel::kernel_counts(), corvane::user::user_counts(),
            corvane::gdi::gdi_counts()};
}

std::ostream& operator<<(std::ostream& os, const Counts& c) {
    os << "windows " << c.user.windows << ", hooks " << c.user.hooks << ", timers " << c.user.timers
       << ", window DCs " << c.user.dcs << ", classes " << c.user.classes << "; pens " << c.gdi.pens
       << ", brushes " << c.gdi.brushes << ", fonts " << c.gdi.fonts << ", bitmaps "
       << c.gdi.bitmaps << ", regions " << c.gdi.regions << ", palettes " << c.gdi.palettes
       << ", icons " << c.gdi.icons << ", DCs " << c.gdi.dcs << "; global blocks "
       << c.kernel.global_blocks << " (" << c.kernel.global_bytes << " bytes), loaded resources "
       << c.kernel.loaded_resources << ", modules " << c.kernel.modules << "; handles by kind";
    for (std::size_t n : c.kernel.handles) {
        os << " " << n;
    }
    return os;
}

std::string to_string(const Counts& c) {
    std::ostringstream os;
    os << c;
    return os.str();
}

// The result must not outlive this Resource or a change of its name. For an ordinal it is a number
// in the form of a pointer and must not be read as a string.
LPCSTR Resource::id() const {
    return name.is_ordinal ? MAKEINTRESOURCE(name.ordinal) : name.name.c_str();
}

std::string Resource::label() const {
    return type.to_string() + " " + name.to_string();
}

const std::vector<Resource>& sample_resources() {
    static const std::vector<Resource> resources = [] {
        std::ifstream in(SAMPLE_RES, std::ios::binary);
        const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::vector<corvane::kernel::ResEntry> entries;
        corvane::kernel::ResError error;
        // A file that cannot be opened gives an empty image, so this one check covers it too.
        if (image.empty() || !corvane::kernel::parse_res(image, entries, error)) {
            throw std::runtime_error("cannot read " SAMPLE_RES);
        }
        std::vector<Resource> out;
        for (const auto& e : entries) {
            // The bytes are copied because `image` is gone once the lambda returns.
            out.push_back({e.type, e.name, e.flags, {e.data.begin(), e.data.end()}});
        }
        return out;
    }();
    return resources;
}

HINSTANCE register_resources(const std::vector<Resource>& resources) {
    std::vector<std::uint8_t> image;
    for (const Resource& r : resources) {
        corvane::kernel::append_res(image, r.type, r.name, r.flags, r.data);
    }
    // "reliability" is the module name that the expected trace lines repeat.
    return corvane::kernel::register_module(image, "reliability");
}

} // namespace reliability
