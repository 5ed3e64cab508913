// Fuzz target: arbitrary bytes as a page's DIALOG resource, loaded with
// TabPageLoadTemplate and built with TabPageCreateControls into a host
// dialog, then released again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "corvane/kernel/module.h"
#include "corvane/kernel/resfile.h"
#include "corvane/user/platform.h"
#include "tabpage.h"

namespace {

// Each input is wrapped as the one dialog resource of an in-memory module, so the page finds it by
// module handle and name. The host dialog is built on the first input and kept for the process,
// while the module and the page live for a single call. Within a call the order is register, load,
// create, show, hide, unload, unregister: the module has to outlive the page that names it.
BOOL CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Low byte first. A value above 0xFFFF would lose its top bits, so a DWORD goes in as two calls,
// low half first.
void Put16(std::vector<std::uint8_t>& v, unsigned w) {
    v.push_back(static_cast<std::uint8_t>(w & 0xFF));
    v.push_back(static_cast<std::uint8_t>(w >> 8));
}

// The terminating zero is pushed too, so an empty string still adds one byte.
void PutString(std::vector<std::uint8_t>& v, const char* s) {
    do {
        v.push_back(static_cast<std::uint8_t>(*s));
    } while (*s++ != '\0');
}

// A plain dialog with the placeholder, id 101, that pages are built from.
HWND MakeHost() {
    static char arg0[] = "tabpage_fuzz";
    static char arg1[] = "--headless";
    static char* argv[] = {arg0, arg1, nullptr};
    int argc = 2;
    corvane::user::platform_start(argc, argv);
    std::vector<std::uint8_t> t;
    const DWORD style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    Put16(t, style & 0xFFFF);
    Put16(t, style >> 16);
    // The item count; it has to match the single item record appended below.
    t.push_back(1);
    for (unsigned v : {10u, 10u, 200u, 150u}) {
        Put16(t, v);
    }
    t.push_back(0);       // no menu
    PutString(t, "");     // the dialog class
    PutString(t, "Host"); // caption
    Put16(t, 8);
    PutString(t, "MS Sans Serif");
    for (unsigned v : {10u, 20u, 150u, 100u, 101u}) {
        Put16(t, v);
    }
    const DWORD itemStyle = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
    Put16(t, itemStyle & 0xFFFF);
    Put16(t, itemStyle >> 16);
    t.push_back(0x80);
    PutString(t, "");
    t.push_back(0);
    // Static storage keeps the template bytes valid after this function returns.
    static std::vector<std::uint8_t> bytes = t;
    return CreateDialogIndirect(corvane::kernel::main_instance(), bytes.data(), nullptr, HostProc);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const HWND hHost = MakeHost();
    using corvane::kernel::ResName;
    std::vector<std::uint8_t> image;
    corvane::kernel::append_res(image, ResName::from_ordinal(corvane::kernel::kResDialog),
                                ResName::from_name("PAGE"), 0x1030,
                                std::span<const std::uint8_t>(data, size));
    const HINSTANCE hModule = corvane::kernel::register_module(image, "fuzz");
    if (!hModule) {
        return 0;
    }
    TabPage page = {};
    page.hInstance = hModule;
    page.lpszTemplate = "PAGE";
    if (TabPageLoadTemplate(&page)) {
        if (TabPageCreateControls(hHost, 101, &page)) {
            TabPageShow(&page, TRUE);
            TabPageShow(&page, FALSE);
        }
        // A loaded page is unloaded even when its controls could not be made.
        TabPageUnload(&page);
    }
    corvane::kernel::unregister_module(hModule);
    return 0;
}
