// Every byte prefix of every resource the sample application is built with,
// fed to the reader that takes it: the dialog manager, the tab library's page
// builder, the menu and accelerator loaders, the bitmap and icon loaders and
// LoadString. A prefix is rejected with the classic failure result and leaves
// nothing behind; the whole resource still loads. Every other resource of the
// sample stays whole in the module, as the readers may look them up. The
// compiled image itself, cut anywhere, gives a module of whole resources or none.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <ostream>

#include "corvane/kernel/module.h"
#include "reliability_util.h"
#include "resource.h"
#include "tabpage.h"

namespace reliability {
namespace {

using corvane::kernel::HandleKind;

BOOL CALLBACK QuietDlgProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// LoadIcon and LoadAccelerators keep what they load for the module's life by
// design, so a reader that got as far as loading one (the About box's icon)
// leaves it: those kinds are left out of the comparison.
Counts without_shared(Counts c) {
    c.gdi.icons = 0;
    c.kernel.handles[static_cast<std::size_t>(HandleKind::Icon)] = 0;
    c.kernel.handles[static_cast<std::size_t>(HandleKind::Accel)] = 0;
    return c;
}

// The sample's tab dialog, the host that pages are built into.
HWND page_host() {
    static const HWND host = CreateDialog(corvane::kernel::main_instance(),
                                          MAKEINTRESOURCE(IDD_TABDIALOG), HWND{}, QuietDlgProc);
    return host;
}

// Each reader takes the resource from the module and frees what it made;
// true when it accepted the resource.
bool read_dialog(HINSTANCE module, const Resource& r) {
    HWND hwnd = CreateDialog(module, r.id(), HWND{}, QuietDlgProc);
    if (hwnd) {
        DestroyWindow(hwnd);
    }
    corvane::user::run_until_idle();
    return bool(hwnd);
}

bool read_page(HINSTANCE module, const Resource& r) {
    TabPage page = {};
    page.hInstance = module;
    page.lpszTemplate = r.id();
    if (!TabPageLoadTemplate(&page)) {
        return false;
    }
    const BOOL built = TabPageCreateControls(page_host(), IDC_PAGE_AREA, &page);
    TabPageUnload(&page);
    return built != FALSE;
}

bool read_menu(HINSTANCE module, const Resource& r) {
    HMENU menu = LoadMenu(module, r.id());
    if (menu) {
        DestroyMenu(menu);
    }
    return bool(menu);
}

bool read_accelerators(HINSTANCE module, const Resource& r) {
    return bool(LoadAccelerators(module, r.id()));
}

bool read_bitmap(HINSTANCE module, const Resource& r) {
    HBITMAP bitmap = LoadBitmap(module, r.id());
    if (bitmap) {
        DeleteObject(bitmap);
    }
    return bool(bitmap);
}

// The icon directory or one of its images cut: the icon does not load.
bool read_icon(HINSTANCE module, const Resource&) {
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(IDR_MAINFRAME));
    if (icon) {
        DestroyIcon(icon);
    }
    return bool(icon);
}

struct Reader {
    const char* what;
    std::vector<std::uint16_t> types; // resource types whose entries are cut
    bool (*read)(HINSTANCE, const Resource&);
};

const Reader kReaders[] = {
    {"dialog manager", {corvane::kernel::kResDialog}, read_dialog},
    {"page builder", {corvane::kernel::kResDialog}, read_page},
    {"menu loader", {corvane::kernel::kResMenu}, read_menu},
    {"accelerator loader", {corvane::kernel::kResAccelerator}, read_accelerators},
    {"bitmap loader", {corvane::kernel::kResBitmap}, read_bitmap},
    {"icon loader", {corvane::kernel::kResIcon, corvane::kernel::kResGroupIcon}, read_icon},
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const Reader& c, std::ostream* os) {
    *os << c.what;
}

class Truncation : public ::testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        start_platform();
        page_host();
    }
};

std::string reader_name(const ::testing::TestParamInfo<Reader>& info) {
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

TEST_P(Truncation, EveryPrefixIsRejectedAndLeavesNothingBehind) {
    const Reader& reader = GetParam();
    const std::vector<Resource>& all = sample_resources();
    auto cut_by_reader = [&](const Resource& r) {
        return r.type.is_ordinal && std::find(reader.types.begin(), reader.types.end(),
                                              r.type.ordinal) != reader.types.end();
    };
    // A first round from the application's module makes what lives as long
    // as a module (its resource handles, the shared icon) before counting.
    for (const Resource& whole : all) {
        if (cut_by_reader(whole)) {
            ASSERT_TRUE(reader.read(corvane::kernel::main_instance(), whole)) << whole.label();
        }
    }

    std::size_t cut_resources = 0;
    std::size_t prefixes = 0;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Resource& whole = all[i];
        if (!cut_by_reader(whole)) {
            continue;
        }
        ++cut_resources;
        for (std::size_t size = 0; size <= whole.data.size(); ++size) {
            std::vector<Resource> resources = all;
            resources[i].data.resize(size);
            const Counts before = counts_now();
            HINSTANCE module = register_resources(resources);
            ASSERT_TRUE(module) << whole.label() << " cut to " << size;
            const bool accepted = reader.read(module, resources[i]);
            corvane::kernel::unregister_module(module);
            const Counts after = counts_now();
            const std::string where = whole.label() + " cut to " + std::to_string(size) + " of " +
                                      std::to_string(whole.data.size()) + " bytes: ";
            if (accepted != (size == whole.data.size())) {
                faults.push_back(where + (accepted ? "accepted" : "the whole resource refused"));
            } else if (without_shared(after) != without_shared(before)) {
                std::ostringstream os;
                os << where << "left behind: before " << before << "; after " << after;
                faults.push_back(os.str());
            }
            ++prefixes;
        }
    }
    EXPECT_GT(cut_resources, 0u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << prefixes << " prefixes went wrong, "
                                << "the first: " << faults.front();
}

INSTANTIATE_TEST_SUITE_P(SampleResources, Truncation, ::testing::ValuesIn(kReaders), reader_name);

// A cut string table gives each of its sixteen strings whole or not at all.
TEST(TruncatedStrings, EachStringComesWholeOrNotAtAll) {
    start_platform();
    const std::vector<Resource>& all = sample_resources();
    std::size_t blocks = 0;
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Resource& whole = all[i];
        if (!whole.type.is_ordinal || whole.type.ordinal != corvane::kernel::kResString) {
            continue;
        }
        ++blocks;
        const UINT first_id = (whole.name.ordinal - 1u) * 16u;
        std::vector<std::string> expected;
        {
            HINSTANCE module = register_resources(all);
            ASSERT_TRUE(module);
            for (UINT id = first_id; id < first_id + 16; ++id) {
                char text[256];
                const int n = LoadString(module, id, text, sizeof text);
                expected.emplace_back(text, static_cast<std::size_t>(n));
            }
            corvane::kernel::unregister_module(module);
        }
        for (std::size_t size = 0; size < whole.data.size(); ++size) {
            std::vector<Resource> resources = all;
            resources[i].data.resize(size);
            HINSTANCE module = register_resources(resources);
            ASSERT_TRUE(module);
            const Counts before = counts_now();
            for (UINT id = first_id; id < first_id + 16; ++id) {
                char text[256];
                std::fill(std::begin(text), std::end(text), '\x7F');
                const int n = LoadString(module, id, text, sizeof text);
                const std::string got(text, static_cast<std::size_t>(std::max(n, 0)));
                if ((n != 0 && got != expected[id - first_id]) || text[std::max(n, 0)] != '\0') {
                    faults.push_back(whole.label() + " cut to " + std::to_string(size) +
                                     ": string " + std::to_string(id) + " read as \"" + got + "\"");
                }
            }
            if (counts_now() != before) {
                faults.push_back(whole.label() + " cut to " + std::to_string(size) +
                                 ": LoadString left something behind");
            }
            corvane::kernel::unregister_module(module);
        }
    }
    EXPECT_GT(blocks, 0u);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
}

// The whole .res image cut anywhere: the module is refused, or it holds
// exactly the resources that lie whole before the cut, each with all its bytes.
TEST(TruncatedImage, AModuleHoldsOnlyTheResourcesThatFitWhole) {
    start_platform();
    std::ifstream in(SAMPLE_RES, std::ios::binary);
    const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::vector<corvane::kernel::ResEntry> entries;
    corvane::kernel::ResError error;
    ASSERT_TRUE(corvane::kernel::parse_res(image, entries, error));
    const Counts before = counts_now();
    std::size_t accepted = 0;
    std::vector<std::string> faults;
    for (std::size_t size = 0; size < image.size(); ++size) {
        HINSTANCE module = corvane::kernel::register_module({image.data(), size});
        if (!module) {
            continue;
        }
        ++accepted;
        for (const auto& e : entries) {
            const Resource r{e.type, e.name, e.flags, {}};
            const std::size_t end =
                static_cast<std::size_t>(e.data.data() - image.data()) + e.data.size();
            HRSRC found = FindResource(module, r.id(), MAKEINTRESOURCE(e.type.ordinal));
            if (bool(found) != (end <= size) ||
                (found && SizeofResource(module, found) != e.data.size())) {
                faults.push_back("cut to " + std::to_string(size) + ": " + r.label() +
                                 (found ? " found" : " missing"));
            }
        }
        corvane::kernel::unregister_module(module);
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
    // Only the cuts between two resources give a module.
    EXPECT_LE(accepted, entries.size());
    EXPECT_EQ(counts_now(), before);
}

} // namespace
} // namespace reliability
