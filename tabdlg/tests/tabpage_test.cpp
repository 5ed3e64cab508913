// The template reader and page control builder, on hand-made templates and on
// pages compiled from tabtest.rc, built into a plain host dialog.
#include "tabpage.h"

#include <gtest/gtest.h>

#include <string>

#include "corvane/kernel/module.h"
#include "corvane/kernel/state.h"
#include "tabtest_util.h"

namespace {

using tabtest::TemplateBytes;

// Returning FALSE for each message leaves the handling to the dialog manager, so the host adds no
// behaviour of its own to what the tests measure.
BOOL CALLBACK HostProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Counts direct children only, by stepping through the sibling chain. The bare host has one child,
// the placeholder 101, so a count of 1 means that no page control exists.
int CountChildren(HWND hWnd) {
    int n = 0;
    for (HWND h = GetWindow(hWnd, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        ++n;
    }
    return n;
}

// The zeroed buffer makes a failed read come back as an empty string; text longer than 255
// characters is cut.
std::string TextOf(HWND hWnd) {
    char buf[256] = {};
    GetWindowText(hWnd, buf, sizeof buf);
    return buf;
}

RECT ClientRectOf(HWND hCtl, HWND hParent) {
    RECT rc;
    GetWindowRect(hCtl, &rc);
    // The rectangle is passed as two points, its corners, which turns screen coordinates into the
    // parent's client coordinates.
    MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}

// Gives each test a fresh host dialog and checks afterwards that resource and global block counts
// are back where they were. A test therefore has to unload each page it loaded; one that stops
// early at a failed ASSERT can report a leak here as well.
class TabPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        hHost_ = CreateDialog(corvane::kernel::main_instance(), "HOST", nullptr, HostProc);
        ASSERT_TRUE(hHost_);
        // The font is a global that outlives a test. Null makes the controls take the host's font.
        g_hPageFont = nullptr;
        // The baseline is read once the host exists, so whatever creating it loaded is not charged
        // to the page code.
        nResources_ = corvane::kernel::kernel_counts().loaded_resources;
        nBlocks_ = corvane::kernel::kernel_counts().global_blocks;
    }
    void TearDown() override {
        DestroyWindow(hHost_);
        EXPECT_EQ(corvane::kernel::kernel_counts().loaded_resources, nResources_);
        EXPECT_EQ(corvane::kernel::kernel_counts().global_blocks, nBlocks_);
    }

    // Loads and builds a page from the application's resources.
    TabPage Build(const char* name) {
        // The page is returned by value with its handles, and the caller has to pass it to
        // TabPageUnload. The checks are EXPECT because ASSERT can't be used in a function that
        // returns a value; after a failure the test runs on with the page as it stands.
        TabPage page = {};
        page.hInstance = corvane::kernel::main_instance();
        page.lpszTemplate = name;
        EXPECT_TRUE(TabPageLoadTemplate(&page)) << name;
        EXPECT_TRUE(TabPageCreateControls(hHost_, 101, &page)) << name;
        return page;
    }

    HWND hHost_ = nullptr;
    std::size_t nResources_ = 0;
    std::size_t nBlocks_ = 0;
};

// Every header shape leads the walk to the same first item.
TEST_F(TabPageTest, HeaderWalkFindsTheFirstItem) {
    struct Shape {
        const char* name;
        TemplateBytes bytes;
    };
    std::vector<Shape> shapes;
    // Wraps the variable header fields between a fixed start that announces one item and a button
    // with id 7. If the walk ends on the wrong byte, that button can't be read correctly.
    auto add = [&](const char* name, DWORD style, auto fields) {
        TemplateBytes t;
        t.header(style, 1);
        fields(t);
        t.button(0, 0, 7, "First");
        shapes.push_back({name, t});
    };
    add("NoMenuNoFont", WS_POPUP, [](TemplateBytes& t) { t.u8(0).str("").str("Caption"); });
    add("NamedMenu", WS_POPUP, [](TemplateBytes& t) { t.str("MYMENU").str("").str("C"); });
    // A 0xFF byte in the menu field means that an ordinal follows as a word, instead of a name
    // ending in zero.
    add("OrdinalMenu", WS_POPUP, [](TemplateBytes& t) { t.u8(0xFF).u16(0x0100).str("").str(""); });
    add("ClassName", WS_POPUP, [](TemplateBytes& t) { t.u8(0).str("MyDialogClass").str("C"); });
    // With DS_SETFONT a point size and a face name follow the caption. Without that style the
    // fields are absent, so the reader has to consult the style to know where the items begin.
    add("Font", WS_POPUP | DS_SETFONT,
        [](TemplateBytes& t) { t.u8(0).str("").str("C").u16(8).str("MS Sans Serif"); });
    add("Everything", WS_POPUP | DS_SETFONT,
        [](TemplateBytes& t) { t.u8(0xFF).u16(2).str("Cls").str("Caption").u16(10).str("Arial"); });
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> templates;
    for (const Shape& s : shapes) {
        templates.emplace_back(s.name, s.bytes.bytes());
    }
    const HINSTANCE hModule = tabtest::RegisterTemplates(templates);
    ASSERT_TRUE(hModule);
    for (const Shape& s : shapes) {
        TabPage page = {};
        page.hInstance = hModule;
        page.lpszTemplate = s.name;
        ASSERT_TRUE(TabPageLoadTemplate(&page)) << s.name;
        EXPECT_EQ(page.nItems, 1) << s.name;
        // Loading only reads the template; the array of control handles comes with
        // TabPageCreateControls.
        EXPECT_EQ(page.lphwndControls, nullptr) << s.name;
        ASSERT_TRUE(TabPageCreateControls(hHost_, 101, &page)) << s.name;
        EXPECT_EQ(TextOf(GetDlgItem(hHost_, 7)), "First") << s.name;
        EXPECT_TRUE(TabPageUnload(&page)) << s.name;
        // The next shape builds id 7 into the same host, so a control left over here would be
        // found in place of the new one.
        EXPECT_FALSE(GetDlgItem(hHost_, 7)) << s.name;
    }
    corvane::kernel::unregister_module(hModule);
}

TEST_F(TabPageTest, ItemClassGivenByNameIsCreatedWithThatClass) {
    TemplateBytes t;
    t.header(WS_POPUP, 2).u8(0).str("").str("");
    // The class is spelled out as a string where the other form is a single code byte such as
    // 0x80. The last byte is the length of the creation data, here none.
    t.item(0, 0, 40, 14, 31, WS_CHILD | BS_PUSHBUTTON).str("Button").str("Named").u8(0);
    t.item(0, 20, 40, 14, 32, WS_CHILD).str("Static").str("Static").u8(0);
    const HINSTANCE hModule = tabtest::RegisterTemplates({{"T", t.bytes()}});
    TabPage page = {};
    page.hInstance = hModule;
    page.lpszTemplate = "T";
    ASSERT_TRUE(TabPageLoadTemplate(&page));
    ASSERT_TRUE(TabPageCreateControls(hHost_, 101, &page));
    char cls[32] = {};
    GetClassName(GetDlgItem(hHost_, 31), cls, sizeof cls);
    EXPECT_STREQ(cls, "Button");
    GetClassName(GetDlgItem(hHost_, 32), cls, sizeof cls);
    EXPECT_STREQ(cls, "Static");
    TabPageUnload(&page);
    corvane::kernel::unregister_module(hModule);
}

TEST_F(TabPageTest, FirstAmpersandBecomesThePlaceholderAndStaysSoInTheTemplate) {
    TabPage page = Build("MNEMONICS");
    // Only the first ampersand is replaced: the one after \x01 stays as it is.
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 201)), "\x01&");
    // The hex escape ends at the h because that is no hex digit. A letter from a to f in its place
    // would be taken into the escape.
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 202)), "C\x01heck2");
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 203)), "Plain");
    // A second build from the loaded template finds the placeholder in place.
    TabPageDestroyControls(&page);
    ASSERT_TRUE(TabPageCreateControls(hHost_, 101, &page));
    // Replacing again on the second build would turn the remaining ampersand into a placeholder
    // too and give \x01\x01.
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 201)), "\x01&");
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 202)), "C\x01heck2");
    TabPageUnload(&page);
}

TEST_F(TabPageTest, ControlsAreCreatedHiddenWithTheirOtherStyleBits) {
    TabPage page = Build("STYLES");
    const HWND hVisible = GetDlgItem(hHost_, 211);
    const HWND hDisabled = GetDlgItem(hHost_, 212);
    // IsWindowVisible is also false when a parent is hidden, so the style bit is tested by itself.
    EXPECT_FALSE(GetWindowLong(hVisible, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(hVisible));
    EXPECT_TRUE(IsWindowEnabled(hVisible));
    EXPECT_FALSE(IsWindowEnabled(hDisabled));
    EXPECT_TRUE(GetWindowLong(hDisabled, GWL_STYLE) & WS_TABSTOP);
    TabPageUnload(&page);
}

TEST_F(TabPageTest, ControlsStandBehindThePlaceholderInTemplateOrder) {
    TabPage page = Build("MNEMONICS");
    const HWND hPlaceholder = GetDlgItem(hHost_, 101);
    // Sibling order is also the order in which a dialog tabs through its controls, so the page has
    // to follow the placeholder directly, first item first.
    HWND h = GetWindow(hPlaceholder, GW_HWNDNEXT);
    for (int id : {201, 202, 203}) {
        EXPECT_EQ(h, GetDlgItem(hHost_, id)) << id;
        h = GetWindow(h, GW_HWNDNEXT);
    }
    TabPageUnload(&page);
}

TEST_F(TabPageTest, ItemsArePlacedInTheHostsDialogUnitsFromThePlaceholder) {
    const RECT rcPlace = ClientRectOf(GetDlgItem(hHost_, 101), hHost_);
    TabPage small = Build("ORIGIN_SMALL");
    const RECT rcA = ClientRectOf(GetDlgItem(hHost_, 221), hHost_);
    const RECT rcB = ClientRectOf(GetDlgItem(hHost_, 222), hHost_);
    EXPECT_EQ(rcA.left, rcPlace.left);
    EXPECT_EQ(rcA.top, rcPlace.top);
    // Holds x, y, width and height, not four edges. MapDialogRect scales each field by itself, so
    // sizes pass through as right and bottom: with base units of 8 by 16 this would become 40, 60,
    // 120, 20.
    RECT rcUnits = {20, 30, 60, 10};
    MapDialogRect(hHost_, &rcUnits);
    EXPECT_EQ(rcB.left, rcPlace.left + rcUnits.left);
    EXPECT_EQ(rcB.top, rcPlace.top + rcUnits.top);
    EXPECT_EQ(rcB.right - rcB.left, rcUnits.right);
    EXPECT_EQ(rcB.bottom - rcB.top, rcUnits.bottom);
    TabPageUnload(&small);

    // The page template's own font plays no part.
    TabPage large = Build("ORIGIN_LARGE");
    const RECT rcLargeB = ClientRectOf(GetDlgItem(hHost_, 222), hHost_);
    EXPECT_EQ(rcLargeB.left, rcB.left);
    EXPECT_EQ(rcLargeB.top, rcB.top);
    EXPECT_EQ(rcLargeB.right, rcB.right);
    EXPECT_EQ(rcLargeB.bottom, rcB.bottom);
    TabPageUnload(&large);
}

TEST_F(TabPageTest, ControlsGetThePageFontOrElseTheHostsFont) {
    // The handle is narrowed to a WORD here and in the comparisons below, so both sides are
    // widened from the same unsigned 16 bits.
    const HFONT hHostFont(static_cast<WORD>(SendMessage(hHost_, WM_GETFONT, 0, 0)));
    ASSERT_TRUE(hHostFont);
    TabPage page = Build("ORIGIN_SMALL");
    EXPECT_EQ(SendMessage(GetDlgItem(hHost_, 221), WM_GETFONT, 0, 0),
              static_cast<LRESULT>(static_cast<WORD>(hHostFont)));
    TabPageUnload(&page);

    // A stock font is not owned by the test and needs no deleting.
    const HFONT hPageFont = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    g_hPageFont = hPageFont;
    page = Build("ORIGIN_SMALL");
    EXPECT_EQ(SendMessage(GetDlgItem(hHost_, 221), WM_GETFONT, 0, 0),
              static_cast<LRESULT>(static_cast<WORD>(hPageFont)));
    TabPageUnload(&page);
    g_hPageFont = nullptr;
}

TEST_F(TabPageTest, DestroyingWithoutControlsIsHarmlessAndUnloadDestroysThem) {
    TabPage page = {};
    page.hInstance = corvane::kernel::main_instance();
    page.lpszTemplate = "STYLES";
    ASSERT_TRUE(TabPageLoadTemplate(&page));
    EXPECT_TRUE(TabPageDestroyControls(&page));
    ASSERT_TRUE(TabPageCreateControls(hHost_, 101, &page));
    // The handle is copied first because unloading clears the array it is read from.
    const HWND hCtl = page.lphwndControls[0];
    EXPECT_TRUE(IsWindow(hCtl));
    EXPECT_TRUE(TabPageUnload(&page));
    EXPECT_FALSE(IsWindow(hCtl));
    EXPECT_FALSE(TabPageIsLoaded(&page));
    EXPECT_EQ(page.lphwndControls, nullptr);
}

TEST_F(TabPageTest, MissingTemplateOrPlaceholderFails) {
    TabPage page = {};
    page.hInstance = corvane::kernel::main_instance();
    page.lpszTemplate = "NO_SUCH_PAGE";
    corvane::kernel::set_res_trace(true);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(TabPageLoadTemplate(&page));
    corvane::kernel::set_res_trace(false);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "[res] FindResource: no DIALOG \"NO_SUCH_PAGE\""),
              std::string::npos)
        << "the trace names the missing page";
    EXPECT_FALSE(page.hTemplate);

    page.lpszTemplate = "STYLES";
    ASSERT_TRUE(TabPageLoadTemplate(&page));
    // No child has id 999, so there is no origin to place items from. The call has to fail before
    // it creates a control, yet the template stays loaded and still needs the unload below.
    EXPECT_FALSE(TabPageCreateControls(hHost_, 999, &page));
    EXPECT_EQ(page.lphwndControls, nullptr);
    EXPECT_EQ(CountChildren(hHost_), 1);
    TabPageUnload(&page);
}

// A template that is cut short or lies about itself is refused whole: no
// control, no byte read past its end, nothing kept loaded.
TEST_F(TabPageTest, TruncatedAndMalformedTemplatesFailCleanly) {
    TemplateBytes full;
    // Fills each optional header field, and the first item adds a class name and three bytes of
    // creation data, so the cuts fall inside each kind of field.
    full.header(WS_POPUP | DS_SETFONT, 2).str("MENU").str("Cls").str("Caption").u16(8).str("Face");
    full.item(0, 0, 40, 14, 41, WS_CHILD).str("Button").str("&One").u8(3).u8(1).u8(2).u8(3);
    full.button(0, 20, 42, "Two");

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> templates;
    templates.emplace_back("FULL", full.bytes());
    // Makes every proper prefix, from CUT0 with no bytes to one that lacks just the last byte.
    for (std::size_t n = 0; n < full.size(); ++n) {
        templates.emplace_back(
            "CUT" + std::to_string(n),
            std::vector<std::uint8_t>(full.bytes().begin(), full.bytes().begin() + n));
    }
    auto malformed = [&](const char* name, auto make) {
        TemplateBytes t;
        make(t);
        templates.emplace_back(name, t.bytes());
    };
    // Announces three items but holds two.
    malformed("COUNT", [](TemplateBytes& t) {
        t.header(WS_POPUP, 3).u8(0).str("").str("").button(0, 0, 51, "A").button(0, 20, 52, "B");
    });
    // With no items to read, only the caption's missing end can give this one away.
    malformed("CAPTION", [](TemplateBytes& t) { t.header(WS_POPUP, 0).u8(0).str("").u8('C'); });
    malformed("TEXT", [](TemplateBytes& t) {
        t.header(WS_POPUP, 1).u8(0).str("").str("").item(0, 0, 9, 9, 53, WS_CHILD).u8(0x80);
        t.u8('T').u8('x');
    });
    // Claims five bytes of creation data where one is left.
    malformed("CREATEDATA", [](TemplateBytes& t) {
        t.header(WS_POPUP, 1).u8(0).str("").str("").item(0, 0, 9, 9, 54, WS_CHILD).u8(0x80);
        t.str("T").u8(5).u8(1);
    });
    // The predefined class codes run from 0x80 to 0x85, so 0x86 is the first one past them.
    malformed("CLASS", [](TemplateBytes& t) {
        t.header(WS_POPUP, 1).u8(0).str("").str("").item(0, 0, 9, 9, 55, WS_CHILD).u8(0x86);
        t.str("T").u8(0);
    });
    const HINSTANCE hModule = tabtest::RegisterTemplates(templates);
    ASSERT_TRUE(hModule);

    for (const auto& [name, bytes] : templates) {
        TabPage page = {};
        page.hInstance = hModule;
        page.lpszTemplate = name.c_str();
        const BOOL bLoaded = TabPageLoadTemplate(&page);
        if (name == "FULL") {
            ASSERT_TRUE(bLoaded);
            ASSERT_TRUE(TabPageCreateControls(hHost_, 101, &page));
            // The placeholder and two items. The uncut template has to pass, or the refusals of
            // its prefixes would prove nothing.
            EXPECT_EQ(CountChildren(hHost_), 3);
            TabPageUnload(&page);
            continue;
        }
        // A bad template that loads is already a failure, recorded below. Building and unloading
        // it anyway shows whether the second stage refuses it, and keeps its controls out of the
        // next template's count.
        if (bLoaded) {
            EXPECT_FALSE(TabPageCreateControls(hHost_, 101, &page)) << name;
            TabPageUnload(&page);
        }
        EXPECT_FALSE(bLoaded) << name;
        EXPECT_FALSE(page.hTemplate) << name;
        EXPECT_EQ(CountChildren(hHost_), 1) << name;
    }
    corvane::kernel::unregister_module(hModule);
}

} // namespace
