// Malformed dialog and menu templates at the public entry points: the
// indirect dialog calls with the template in a global block, DialogBox and
// CreateDialog from a module, the tab library's page builder, and the menu
// loaders. Each refuses the template with the classic failure result and
// leaves nothing behind; the well-formed template beside them works.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "corvane/kernel/module.h"
#include "reliability_util.h"
#include "resource.h"
#include "tabpage.h"

namespace reliability {
namespace {

using corvane::kernel::ResName;

// Little-endian template bytes.
class Bytes {
public:
    // Only the low eight bits are kept. Returning the object lets a template be written as one
    // chain in the order its bytes lie in memory.
    Bytes& u8(unsigned v) {
        b_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Splits the value low byte first, so u16(0x1030) appends 0x30 and then 0x10; u32 builds on
    // this by sending its low word before its high one.
    Bytes& u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(DWORD v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // With `terminated` false the closing zero is left off, so a template that ends here has a
    // string with no end inside its own bytes.
    Bytes& str(const char* s, bool terminated = true) {
        for (; *s; ++s) {
            u8(static_cast<unsigned char>(*s));
        }
        return terminated ? u8(0) : *this;
    }
    // Style, item count, position and size, then an empty menu and class and the caption.
    Bytes& dialog(DWORD style, unsigned items) {
        // Makes 19 bytes: 4 of style, 1 of count, 8 of position and size, 2 empty strings and
        // "Bad" with its zero. The count is written as given and never checked against the items
        // appended later, which is what lets a test make it lie.
        return u32(style).u8(items).u16(0).u16(0).u16(120).u16(80).u8(0).u8(0).str("Bad");
    }
    // Writes only the fixed 14 bytes of an item. The caller must append the class, the text and
    // the creation data length, in that order, or the item is incomplete.
    Bytes& item(unsigned id, DWORD style) {
        return u16(4).u16(4).u16(40).u16(12).u16(id).u32(style);
    }
    const std::vector<std::uint8_t>& bytes() const { return b_; }

private:
    std::vector<std::uint8_t> b_;
};

// DS_SETFONT means that a point size and a face name follow the caption, so each user of this
// style appends u16(8) and a face name before the first item.
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;

// A button item of the predefined class 0x80 with its text and no creation data.
Bytes& button(Bytes& b, unsigned id) {
    return b.item(id, kButton).u8(0x80).str("OK").u8(0);
}

struct Template {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool good = false; // the well-formed control case
};

// The first template is the control: it shows that a refusal of the others comes from their one
// defect and not from the way the bytes are built.
std::vector<Template> dialog_templates() {
    std::vector<Template> t;
    {
        Bytes b;
        b.dialog(kDialog, 1).u16(8).str("MS Sans Serif");
        button(b, 1);
        t.push_back({"a well-formed dialog with one button", b.bytes(), true});
    }
    {
        Bytes b;
        // The count says 3, but the bytes end after the first button, so a reader that trusts the
        // count would look for the second item past the end.
        b.dialog(kDialog, 3).u16(8).str("MS Sans Serif");
        button(b, 1);
        t.push_back({"three items counted, one present", b.bytes()});
    }
    {
        Bytes b;
        // The block ends on the last letter of the face name, with neither a zero nor the item
        // that was counted.
        b.dialog(kDialog, 1).u16(8).str("MS Sans Serif", false);
        t.push_back({"a face name running off the end", b.bytes()});
    }
    {
        Bytes b;
        b.dialog(kDialog, 1).u16(8).str("MS Sans Serif");
        // Here the layout is complete and every string has its end. The template can be read to
        // its last byte, so the failure has to come from creating the control.
        b.item(1, kButton).str("NoSuchClassAnywhere").str("text").u8(0);
        t.push_back({"an item of a class nobody registered", b.bytes()});
    }
    {
        Bytes b;
        b.dialog(kDialog, 1).u16(8).str("MS Sans Serif");
        // The length byte asks for 200 bytes of creation data while only the two of u16(0) follow.
        b.item(1, kButton).u8(0x80).str("OK").u8(200).u16(0);
        t.push_back({"creation data longer than what follows", b.bytes()});
    }
    {
        Bytes b;
        b.dialog(kDialog, 1).u16(8).str("MS Sans Serif");
        b.item(1, kButton).u8(0x80).str("text without its end", false);
        t.push_back({"an item text running off the end", b.bytes()});
    }
    return t;
}

// Ends the dialog while it is being initialised, so the modal calls return without any input. The
// result 42 differs from the failure value -1, which proves that the dialog really ran.
BOOL CALLBACK EndAtOnce(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        EndDialog(hwnd, 42);
    }
    return FALSE;
}

// Handles nothing, so a modeless dialog stays open until the test destroys it.
BOOL CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The caller owns the block and must free it with GlobalFree. A moveable block is a handle and not
// an address, hence the lock around the copy.
HGLOBAL global_copy(const std::vector<std::uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// Registers the bytes as the single resource "BAD" of a new module, the name the tests load by.
// The caller must unregister the module before it compares counts.
HINSTANCE module_with(std::uint16_t type, const std::vector<std::uint8_t>& bytes) {
    Resource r{ResName::from_ordinal(type), ResName::from_name("BAD"), 0x1030, bytes};
    return register_resources({r});
}

// The template reaches every dialog entry point; each answers `accepted`.
TEST(MalformedTemplates, DialogEntryPointsRefuseThemAndLeaveNothing) {
    start_platform();
    corvane::user::run_until_idle();
    // The host is the window the tab pages are built on. It is created before any counts are taken
    // and outlives the loop, so it weighs equally in both snapshots.
    HWND host = CreateDialog(corvane::kernel::main_instance(), MAKEINTRESOURCE(IDD_TABDIALOG),
                             HWND(), Quiet);
    ASSERT_TRUE(host);
    corvane::user::run_until_idle();

    for (const Template& t : dialog_templates()) {
        SCOPED_TRACE(t.what);
        // Taken before the module and the block exist, so both must be gone again by the time of
        // the second snapshot.
        const Counts before = counts_now();
        HINSTANCE module = module_with(corvane::kernel::kResDialog, t.bytes);
        ASSERT_TRUE(module);
        HGLOBAL block = global_copy(t.bytes);

        EXPECT_EQ(DialogBoxIndirect(module, block, HWND(), EndAtOnce), t.good ? 42 : -1);
        EXPECT_EQ(DialogBox(module, "BAD", HWND(), EndAtOnce), t.good ? 42 : -1);
        // CreateDialogIndirect takes the address of the template, where DialogBoxIndirect above
        // takes the block's handle, so the block has to stay locked for the length of the call.
        void* p = GlobalLock(block);
        HWND indirect = CreateDialogIndirect(module, p, HWND(), Quiet);
        GlobalUnlock(block);
        EXPECT_EQ(bool(indirect), t.good);
        HWND named = CreateDialog(module, "BAD", HWND(), Quiet);
        EXPECT_EQ(bool(named), t.good);
        // Only the modeless dialogs need destroying here; the modal ones were ended by EndAtOnce.
        for (HWND w : {indirect, named}) {
            if (w) {
                DestroyWindow(w);
            }
        }

        // A bad template may be refused either at loading or when the controls are created. In
        // both cases `built` stays FALSE, and the page is unloaded only if loading succeeded.
        TabPage page = {};
        page.hInstance = module;
        page.lpszTemplate = "BAD";
        BOOL built = FALSE;
        if (TabPageLoadTemplate(&page)) {
            built = TabPageCreateControls(host, IDC_PAGE_AREA, &page);
            TabPageUnload(&page);
        }
        EXPECT_EQ(built != FALSE, t.good);

        GlobalFree(block);
        corvane::kernel::unregister_module(module);
        // Lets pending work finish before counting, so that anything put off by the destroyed
        // windows is not taken for a leak.
        corvane::user::run_until_idle();
        EXPECT_EQ(counts_now(), before);
    }
    DestroyWindow(host);
}

// A page template without items counts as not loaded: no controls, FALSE.
TEST(MalformedTemplates, APageWithoutItemsIsNeverBuilt) {
    start_platform();
    HWND host = CreateDialog(corvane::kernel::main_instance(), MAKEINTRESOURCE(IDD_TABDIALOG),
                             HWND(), Quiet);
    ASSERT_TRUE(host);
    Bytes b;
    b.dialog(kDialog, 0).u16(8).str("MS Sans Serif");
    const Counts before = counts_now();
    HINSTANCE module = module_with(corvane::kernel::kResDialog, b.bytes());
    TabPage page = {};
    page.hInstance = module;
    page.lpszTemplate = "BAD";
    // Refusing the page at loading is accepted too. If it does load, it must report itself as not
    // loaded and build nothing, and the counts are compared either way.
    if (TabPageLoadTemplate(&page)) {
        EXPECT_FALSE(TabPageIsLoaded(&page));
        EXPECT_FALSE(TabPageCreateControls(host, IDC_PAGE_AREA, &page));
        TabPageUnload(&page);
    }
    corvane::kernel::unregister_module(module);
    EXPECT_EQ(counts_now(), before);
    DestroyWindow(host);
}

std::vector<Template> menu_templates() {
    std::vector<Template> t;
    {
        Bytes b;
        // After the two header words, a popup has flags and text but no id, while a plain item has
        // flags, id and text. MF_END marks the last entry of its level: "&File" is the only one at
        // the top, and "&Open" with id 1 the only one inside it.
        b.u16(0).u16(0).u16(MF_POPUP | MF_END).str("&File").u16(MF_END).u16(1).str("&Open");
        t.push_back({"a well-formed menu", b.bytes(), true});
    }
    {
        Bytes b;
        // The item has flags 0 in place of MF_END, so the reader must expect another item exactly
        // where the bytes stop.
        b.u16(0).u16(0).u16(MF_POPUP | MF_END).str("&File").u16(0).u16(1).str("&Open");
        t.push_back({"a popup whose items never end", b.bytes()});
    }
    {
        Bytes b;
        b.u16(0).u16(0);
        // Each popup is the last of its level and holds the next one, and the bottom item is
        // complete. Nothing runs off the end, so the depth alone is left as the reason to refuse
        // it.
        for (int depth = 0; depth < 40; ++depth) {
            b.u16(MF_POPUP | MF_END).str("deeper");
        }
        b.u16(MF_END).u16(1).str("bottom");
        t.push_back({"popups nested forty deep", b.bytes()});
    }
    {
        Bytes b;
        b.u16(0).u16(0).u16(MF_END).u16(1).str("no end to this text", false);
        t.push_back({"an item text running off the end", b.bytes()});
    }
    {
        Bytes b;
        // Apart from the 7 in the version word, this is a complete menu of one item.
        b.u16(7).u16(0).u16(MF_END).u16(1).str("item");
        t.push_back({"a header of an unknown version", b.bytes()});
    }
    return t;
}

TEST(MalformedTemplates, MenuLoadersRefuseThemAndLeaveNothing) {
    start_platform();
    for (const Template& t : menu_templates()) {
        SCOPED_TRACE(t.what);
        const Counts before = counts_now();
        HINSTANCE module = module_with(corvane::kernel::kResMenu, t.bytes);
        ASSERT_TRUE(module);
        HMENU named = LoadMenu(module, "BAD");
        EXPECT_EQ(bool(named), t.good);
        HGLOBAL block = global_copy(t.bytes);
        // LoadMenuIndirect reads from an address, so the block is unlocked only after the call has
        // returned.
        HMENU indirect = LoadMenuIndirect(GlobalLock(block));
        GlobalUnlock(block);
        EXPECT_EQ(bool(indirect), t.good);
        // A loaded menu belongs to the caller, and no window owns these two, so they must be
        // destroyed before the counts are compared.
        for (HMENU m : {named, indirect}) {
            if (m) {
                DestroyMenu(m);
            }
        }
        GlobalFree(block);
        corvane::kernel::unregister_module(module);
        EXPECT_EQ(counts_now(), before);
    }
}

// A 2 x 2 BITMAPINFOHEADER of `bits` a pixel and `compression`, `height`
// rows high as the header says, with `pixels` bytes after it.
std::vector<std::uint8_t> dib(unsigned bits, DWORD compression, unsigned height,
                              std::size_t pixels) {
    Bytes b;
    // The height is unsigned so that a top-down bitmap can be asked for by its bit pattern:
    // 0xFFFFFFFE is -2, two rows from the top down.
    b.u32(40).u32(2).u32(height).u16(1).u16(bits).u32(compression).u32(0).u32(0).u32(0);
    b.u32(2).u32(0).u32(0).u32(0xFFFFFF); // two colours used
    std::vector<std::uint8_t> bytes = b.bytes();
    // The added pixel bytes are zero. Rows are padded to 4 bytes, so a 2 x 2 image of 4 bits needs
    // 8 bytes: the case given 8 is whole, and the one given 4 lacks its second row.
    bytes.resize(bytes.size() + pixels);
    return bytes;
}

// A group directory (type 1 icons, 2 cursors) of one 2 x 2 image, RT_ICON or RT_CURSOR #1.
std::vector<std::uint8_t> group(unsigned type) {
    Bytes b;
    b.u16(0).u16(type).u16(1);
    // The last word is the id of the image, 1, which must agree with the ordinal that `numbered`
    // gives the image resource in the trace test.
    b.u8(2).u8(2).u8(2).u8(0).u16(1).u16(1).u32(48).u16(1);
    return b.bytes();
}

// With CORVANE_TRACE=res, each reader that refuses a resource's bytes says
// which resource, for which call, and why; nothing is said for good ones.
TEST(MalformedTemplates, TheResourceTraceGivesEachRefusalWithItsReason) {
    start_platform();
    using corvane::kernel::ResName;
    const auto named = [](std::uint16_t type, std::vector<std::uint8_t> bytes) {
        return Resource{ResName::from_ordinal(type), ResName::from_name("BAD"), 0x1030,
                        std::move(bytes)};
    };
    const auto numbered = [](std::uint16_t type, std::vector<std::uint8_t> bytes) {
        return Resource{ResName::from_ordinal(type), ResName::from_ordinal(1), 0x1030,
                        std::move(bytes)};
    };
    Bytes three_counted;
    three_counted.dialog(kDialog, 3).u16(8).str("MS Sans Serif");
    button(three_counted, 1);
    Bytes menu;
    menu.u16(7).u16(0).u16(MF_END).u16(1).str("item");
    Bytes accelerators;
    // The table holds one complete entry, but its flags lack the bit that marks the last one, so a
    // reader finds no end to the table.
    accelerators.u8(FVIRTKEY).u16(VK_F1).u16(1); // no entry marked the last
    // A cursor resource has its hot spot, here (1, 1), in four bytes before the bitmap header,
    // which an icon resource does not.
    std::vector<std::uint8_t> cursor = {1, 0, 1, 0};
    // The header height of an icon covers the image and its mask, so it has to be even: a 2 x 2
    // icon would say 4. The 64 pixel bytes are more than three rows need, so the height and not
    // the length is at fault.
    const std::vector<std::uint8_t> odd_icon = dib(4, BI_RGB, 3, 64);
    cursor.insert(cursor.end(), odd_icon.begin(), odd_icon.end());

    struct Case {
        const char* what;
        std::vector<Resource> resources;
        // A plain function pointer, so the lambdas below capture nothing. Each checks the loader's
        // own result, while the loop checks what was traced.
        void (*load)(HINSTANCE);
        const char* trace; // after "[res] "; "" for a resource read whole
    };
    // The cases with an odd height register a sound directory beside the image, so that the loader
    // gets past the directory and the trace names the image, as "ICON #1", and not the group.
    const std::vector<Case> cases = {
        {"a dialog counting more items than it holds",
         {named(corvane::kernel::kResDialog, three_counted.bytes())},
         [](HINSTANCE m) { EXPECT_FALSE(CreateDialog(m, "BAD", HWND(), Quiet)); },
         "CreateDialog: DIALOG \"BAD\" in reliability refused: more items than the template "
         "holds"},
        {"the same dialog, modal",
         {named(corvane::kernel::kResDialog, three_counted.bytes())},
         [](HINSTANCE m) { EXPECT_EQ(DialogBox(m, "BAD", HWND(), EndAtOnce), -1); },
         "DialogBox: DIALOG \"BAD\" in reliability refused: more items than the template holds"},
        {"a menu template of an unknown version",
         {named(corvane::kernel::kResMenu, menu.bytes())},
         [](HINSTANCE m) { EXPECT_FALSE(LoadMenu(m, "BAD")); },
         "LoadMenu: MENU \"BAD\" in reliability refused: unknown menu template version"},
        {"an accelerator table cut short",
         {named(corvane::kernel::kResAccelerator, accelerators.bytes())},
         [](HINSTANCE m) { EXPECT_FALSE(LoadAccelerators(m, "BAD")); },
         "LoadAccelerators: ACCELERATOR \"BAD\" in reliability refused: no entry is marked the "
         "last: the table was cut"},
        {"a bitmap of bit fields",
         {named(corvane::kernel::kResBitmap, dib(8, 3, 2, 8))},
         [](HINSTANCE m) { EXPECT_FALSE(LoadBitmap(m, "BAD")); },
         "LoadBitmap: BITMAP \"BAD\" in reliability refused: compressed other than by RLE4 or "
         "RLE8"},
        {"a run-length encoded bitmap from the top down",
         {named(corvane::kernel::kResBitmap, dib(8, BI_RLE8, 0xFFFFFFFEu, 8))},
         [](HINSTANCE m) { EXPECT_FALSE(LoadBitmap(m, "BAD")); },
         "LoadBitmap: BITMAP \"BAD\" in reliability refused: run-length encoded from the top down"},
        {"a bitmap of 3 bits a pixel",
         {named(corvane::kernel::kResBitmap, dib(3, BI_RGB, 2, 8))},
         [](HINSTANCE m) { EXPECT_FALSE(LoadBitmap(m, "BAD")); },
         "LoadBitmap: BITMAP \"BAD\" in reliability refused: not 1, 4, 8, 16, 24 or 32 bits a "
         "pixel"},
        {"a bitmap whose rows are cut",
         {named(corvane::kernel::kResBitmap, dib(4, BI_RGB, 2, 4))},
         [](HINSTANCE m) { EXPECT_FALSE(LoadBitmap(m, "BAD")); },
         "LoadBitmap: BITMAP \"BAD\" in reliability refused: its pixels run past the end"},
        {"a whole bitmap",
         {named(corvane::kernel::kResBitmap, dib(4, BI_RGB, 2, 8))},
         [](HINSTANCE m) { EXPECT_TRUE(LoadBitmap(m, "BAD")); },
         ""},
        {"an icon directory of cursors",
         {named(corvane::kernel::kResGroupIcon, group(2))},
         [](HINSTANCE m) { EXPECT_FALSE(LoadIcon(m, "BAD")); },
         "LoadIcon: GROUP_ICON \"BAD\" in reliability refused: not an icon directory"},
        {"an icon image of an odd height",
         {named(corvane::kernel::kResGroupIcon, group(1)),
          numbered(corvane::kernel::kResIcon, odd_icon)},
         [](HINSTANCE m) { EXPECT_FALSE(LoadIcon(m, "BAD")); },
         "LoadIcon: ICON #1 in reliability refused: its height is not that of an image and its "
         "mask"},
        {"a cursor directory of no images",
         {named(corvane::kernel::kResGroupCursor, {0, 0, 2, 0, 0, 0})},
         [](HINSTANCE m) { EXPECT_FALSE(LoadCursor(m, "BAD")); },
         "LoadCursor: GROUP_CURSOR \"BAD\" in reliability refused: a directory of no images"},
        {"a cursor image of an odd height",
         {named(corvane::kernel::kResGroupCursor, group(2)),
          numbered(corvane::kernel::kResCursor, cursor)},
         [](HINSTANCE m) { EXPECT_FALSE(LoadCursor(m, "BAD")); },
         "LoadCursor: CURSOR #1 in reliability refused: its height is not that of an image and "
         "its mask"},
    };
    corvane::kernel::set_res_trace(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Registering comes before the capture starts and unregistering after it ends, so only
        // what the load itself writes is compared.
        HINSTANCE module = register_resources(c.resources);
        ASSERT_TRUE(module);
        ::testing::internal::CaptureStderr();
        c.load(module);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // The whole output must match, so a second line fails as surely as a missing one, and a
        // good resource must leave stderr empty.
        EXPECT_EQ(said, *c.trace ? "[res] " + std::string(c.trace) + "\n" : "");
        corvane::kernel::unregister_module(module);
    }

    // A template in memory has no name to give.
    HGLOBAL block = global_copy(three_counted.bytes());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxIndirect(corvane::kernel::main_instance(), block, HWND(), EndAtOnce), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[res] DialogBoxIndirect: the template refused: more items than the template "
              "holds\n");
    GlobalFree(block);

    // A damaged resource image is refused whole, at the byte where it breaks.
    const std::vector<std::uint8_t> cut = {0xFF, 5, 0, 0xFF, 1, 0, 0x30, 0x10, 200, 0, 0, 0, 1};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(corvane::kernel::register_module(cut, "cut.dll"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 tests for a prefix, which leaves the byte offset and whatever follows
    // it open.
    EXPECT_EQ(said.rfind("[res] register_module: the resources of cut.dll refused at byte ", 0), 0u)
        << said;
    corvane::kernel::set_res_trace(false);
}

} // namespace
} // namespace reliability
