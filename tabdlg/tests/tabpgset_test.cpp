// The page set: registering, building on demand, showing one page at a time,
// the mnemonic swap, the notifications and the discard pass.
#include "tabpage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corvane/kernel/faults.h"
#include "corvane/kernel/module.h"
#include "corvane/kernel/state.h"
#include "tabtest_util.h"

namespace {

// What the host saw of each notification, with the set's state at that moment.
struct Notice {
    WORD wCode;
    WPARAM wParam;
    // This and nLoaded are -99 while g_pSet is null, so a notice sent before SetUp has stored the
    // set cannot pass for a real state.
    int nCurPageID;
    int nLoaded;
};
std::vector<Notice> g_notices;
TabPageSet* g_pSet = nullptr;

// A page set's notification arrives as WM_COMMAND with its code in the high word of lParam and a
// zero low word. The zero test keeps out messages from controls, which carry their window handle
// there. The set's state is copied inside the call because it may change as soon as the host
// returns.
BOOL CALLBACK RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(lParam) == 0) {
        g_notices.push_back({HIWORD(lParam), wParam, g_pSet ? g_pSet->nCurPageID : -99,
                             g_pSet ? g_pSet->nLoaded : -99});
        return TRUE;
    }
    return FALSE;
}

std::string TextOf(HWND hWnd) {
    char buf[512] = {};
    GetWindowText(hWnd, buf, sizeof buf);
    return buf;
}

// SetUp counts the kernel objects before it makes the host and the set, so TearDown's comparison
// demands that the global blocks and resources taken in between are given back. A test that
// destroys the set itself must put null in pSet_, or TearDown would destroy it a second time.
class TabPageSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        g_hPageFont = nullptr;
        g_notices.clear();
        before_ = corvane::kernel::kernel_counts();
        hHost_ = CreateDialog(corvane::kernel::main_instance(), "HOST", nullptr, RecordingProc);
        ASSERT_TRUE(hHost_);
        pSet_ = g_pSet = TabPageSetCreate(0xFFFF, hHost_, 101);
        ASSERT_NE(pSet_, nullptr);
    }
    void TearDown() override {
        if (pSet_ != nullptr) {
            // The set goes first because its page controls are children of the host window, and
            // destroying the host would take them away under it.
            TabPageSetDestroy(pSet_);
        }
        g_pSet = nullptr;
        DestroyWindow(hHost_);
        corvane::kernel::reset_faults();
        const auto after = corvane::kernel::kernel_counts();
        EXPECT_EQ(after.global_blocks, before_.global_blocks);
        EXPECT_EQ(after.loaded_resources, before_.loaded_resources);
    }

    // The result is the number of pages in the set after the add, or 0 when the add failed; it is
    // not the page identifier. Two pages that both use identifier 7 still return 1 and 2.
    int Add(const char* name, int nPageID, WORD wFlags) {
        TabPage page = {};
        page.hInstance = corvane::kernel::main_instance();
        page.lpszTemplate = name;
        page.nPageID = static_cast<SHORT>(nPageID);
        page.wFlags = wFlags;
        return TabPageSetAdd(pSet_, &page);
    }
    std::vector<WORD> Codes() const {
        std::vector<WORD> v;
        for (const Notice& n : g_notices) {
            v.push_back(n.wCode);
        }
        return v;
    }

    corvane::kernel::KernelCounts before_;
    HWND hHost_ = nullptr;
    TabPageSet* pSet_ = nullptr;
};

TEST_F(TabPageSetTest, PagesAddedWithCreateNowAreBuiltDuringTheAddInOrder) {
    EXPECT_EQ(Add("CHECK_DIALOG", 0, TPF_DISCARDABLE | TPF_CREATENOW), 1);
    EXPECT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(Add("RADIO_DIALOG", 1, TPF_DISCARDABLE | TPF_CREATENOW), 2);
    EXPECT_EQ(Add("MNEMONICS", 2, TPF_DISCARDABLE | TPF_CREATENOW), 3);
    ASSERT_EQ(Codes(),
              (std::vector<WORD>{TPN_CONTROLSCREATED, TPN_CONTROLSCREATED, TPN_CONTROLSCREATED}));
    EXPECT_EQ(g_notices[0].wParam, 0xFFFF);
    EXPECT_EQ(g_notices[2].nLoaded, 3); // the new page already counts
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hHost_, 103)));

    EXPECT_TRUE(TabPageSetSelect(pSet_, 0)); // the first select hides nothing
    EXPECT_TRUE(TabPageSetSelect(pSet_, 1));
    EXPECT_TRUE(TabPageSetSelect(pSet_, 1)); // again: nothing changes
    // Still the three notices from the adds: selecting a page that is already built sends nothing.
    EXPECT_EQ(g_notices.size(), 3u);
    EXPECT_EQ(pSet_->nCurPageID, 1);
}

TEST_F(TabPageSetTest, PageWithoutCreateNowIsBuiltOnItsFirstSelection) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_DISCARDABLE), 1);
    ASSERT_EQ(Add("RADIO_DIALOG", 1, TPF_DISCARDABLE), 2);
    EXPECT_TRUE(g_notices.empty());
    EXPECT_FALSE(GetDlgItem(hHost_, 103));

    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].wCode, TPN_CONTROLSCREATED);
    EXPECT_EQ(g_notices[0].nCurPageID, 0); // already the page being built
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hHost_, 103)));

    ASSERT_TRUE(TabPageSetSelect(pSet_, 1));
    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    EXPECT_EQ(g_notices.size(), 2u); // page 0 was not built again
}

TEST_F(TabPageSetTest, DiscardPassDestroysTheOldestPagesButNeverTheCurrentOne) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_DISCARDABLE), 1);
    ASSERT_EQ(Add("RADIO_DIALOG", 1, TPF_DISCARDABLE), 2);
    ASSERT_EQ(Add("MNEMONICS", 2, TPF_DISCARDABLE), 3);
    // The marks are set so that three loaded pages trigger the pass. The first two selections
    // bring nLoaded to 1 and 2, which does not exceed the high mark of 2. Selecting page 2 builds
    // it, nLoaded becomes 3, and pages are discarded until the low mark of 1 is reached, which
    // leaves just the current page.
    pSet_->nHighMark = 2;
    pSet_->nLowMark = 1;
    ASSERT_TRUE(TabPageSetSelect(pSet_, 1));
    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    g_notices.clear();
    ASSERT_TRUE(TabPageSetSelect(pSet_, 2));
    EXPECT_EQ(Codes(), (std::vector<WORD>{TPN_CONTROLSCREATED, TPN_CONTROLSDESTROYING,
                                          TPN_CONTROLSDESTROYING}));
    EXPECT_EQ(g_notices[1].nLoaded, 3); // still counts the page about to go
    EXPECT_EQ(pSet_->nLoaded, 1);
    EXPECT_EQ(pSet_->lpPages[0].lphwndControls, nullptr);
    EXPECT_EQ(pSet_->lpPages[1].lphwndControls, nullptr);
    EXPECT_NE(pSet_->lpPages[2].lphwndControls, nullptr);
    EXPECT_FALSE(GetDlgItem(hHost_, 103));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hHost_, 201)));
}

TEST_F(TabPageSetTest, DuplicateIdentifiersFindTheEarlierPage) {
    ASSERT_EQ(Add("CHECK_DIALOG", 7, TPF_CREATENOW), 1);
    ASSERT_EQ(Add("RADIO_DIALOG", 7, TPF_CREATENOW), 2);
    // Both pages answer to 7; control 103 belongs to the first one added and 109 to the second.
    ASSERT_TRUE(TabPageSetSelect(pSet_, 7));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hHost_, 103)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hHost_, 109)));
}

TEST_F(TabPageSetTest, DestroyingASetWhosePagesWereNeverBuiltSendsNothing) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_DISCARDABLE), 1);
    ASSERT_EQ(Add("RADIO_DIALOG", 1, 0), 2);
    TabPageSetDestroy(pSet_);
    pSet_ = nullptr;
    EXPECT_TRUE(g_notices.empty());
}

TEST_F(TabPageSetTest, ShowEnablesAndRestoresTheMnemonicHideDisablesAndSwapsItOut) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_CREATENOW), 1);
    ASSERT_EQ(Add("STYLES", 1, TPF_CREATENOW), 2);
    const HWND hCheck1 = GetDlgItem(hHost_, 103);
    const HWND hDisabled = GetDlgItem(hHost_, 212);
    // The page is built but not yet shown, and its '&' has already given way to the \x01 marker.
    // The literal is split because C is a hexadecimal digit: written as one string, \x01C would be
    // read as a single character.
    EXPECT_EQ(TextOf(hCheck1), "\x01"
                               "Check1");

    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    EXPECT_EQ(TextOf(hCheck1), "&Check1");
    EXPECT_EQ(TextOf(GetDlgItem(hHost_, 104)), "C&heck2");
    EXPECT_TRUE(IsWindowVisible(hCheck1));
    EXPECT_TRUE(IsWindowEnabled(hCheck1));

    ASSERT_TRUE(TabPageSetSelect(pSet_, 1));
    EXPECT_EQ(TextOf(hCheck1), "\x01"
                               "Check1");
    EXPECT_FALSE(IsWindowVisible(hCheck1));
    EXPECT_FALSE(IsWindowEnabled(hCheck1));
    // Disabled by its template, enabled once its page is shown.
    EXPECT_TRUE(IsWindowEnabled(hDisabled));
    EXPECT_TRUE(IsWindowVisible(hDisabled));
}

TEST_F(TabPageSetTest, LongTextsSurviveTheSwapWhole) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_CREATENOW), 1);
    ASSERT_EQ(Add("STYLES", 1, TPF_CREATENOW), 2);
    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    const HWND hCheck1 = GetDlgItem(hHost_, 103);
    // The mnemonic sits at index 300, past the end of a 256-byte buffer, so a swap working through
    // a buffer of that size would cut the text or miss the mark.
    const std::string text = std::string(300, 'x') + "&End";
    // Set while the page is shown, so the hide has to read the control's present text and not the
    // template's caption.
    SetWindowText(hCheck1, text.c_str());
    ASSERT_TRUE(TabPageSetSelect(pSet_, 1));
    EXPECT_EQ(TextOf(hCheck1), std::string(300, 'x') + "\x01" + "End");
    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    EXPECT_EQ(TextOf(hCheck1), text);
}

TEST_F(TabPageSetTest, PageShownAgainAfterAnIdentifierWithoutAPage) {
    ASSERT_EQ(Add("CHECK_DIALOG", 0, TPF_CREATENOW), 1);
    ASSERT_EQ(Add("RADIO_DIALOG", 1, TPF_CREATENOW), 2);
    ASSERT_TRUE(TabPageSetSelect(pSet_, 0));
    EXPECT_FALSE(TabPageSetSelect(pSet_, 5)); // hides page 0, shows nothing
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(hHost_, 103)));
    // The failed selection left no page on show, so this one has nothing to hide and must still
    // work.
    EXPECT_TRUE(TabPageSetSelect(pSet_, 1));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(hHost_, 109)));
}

// A page whose second control is of a class that does not exist: the add
// fails, the first control goes again, the template is given back, no
// notification is sent; selecting the page later builds nothing either.
TEST_F(TabPageSetTest, PageWhoseControlsFailToBuildIsGivenBackWhole) {
    tabtest::TemplateBytes t;
    t.header(WS_POPUP, 2).u8(0).str("").str("");
    t.button(0, 0, 41, "Built");
    t.item(0, 20, 40, 14, 42, WS_CHILD).str("NoSuchClass").str("Never").u8(0);
    const HINSTANCE hModule = tabtest::RegisterTemplates({{"BROKEN", t.bytes()}});
    // Counted after the module is registered, so that only what the set takes and returns shows in
    // the comparison.
    const auto before = corvane::kernel::kernel_counts();
    // With TPF_CREATENOW the build fails inside the add, which returns 0 and keeps no record.
    // Without it the add only registers the page and returns 1, a count that also shows the first
    // page was not kept, and the build fails in TabPageSetSelect instead.
    for (const WORD wFlags : {WORD(TPF_CREATENOW), WORD(0)}) {
        TabPage page = {};
        page.hInstance = hModule;
        page.lpszTemplate = "BROKEN";
        page.nPageID = wFlags ? 3 : 4;
        page.wFlags = wFlags;
        const int nAdded = TabPageSetAdd(pSet_, &page);
        EXPECT_EQ(nAdded, wFlags ? 0 : 1) << wFlags;
        EXPECT_FALSE(TabPageSetSelect(pSet_, page.nPageID)) << wFlags;
        EXPECT_FALSE(GetDlgItem(hHost_, 41)) << wFlags;
        EXPECT_FALSE(GetDlgItem(hHost_, 42)) << wFlags;
        EXPECT_EQ(pSet_->nLoaded, 0) << wFlags;
        EXPECT_TRUE(g_notices.empty()) << wFlags;
    }
    TabPageSetDestroy(pSet_);
    pSet_ = nullptr;
    const auto after = corvane::kernel::kernel_counts();
    EXPECT_EQ(after.global_blocks, before.global_blocks - 1); // the set's own block
    EXPECT_EQ(after.loaded_resources, before.loaded_resources);
    corvane::kernel::unregister_module(hModule);
}

TEST_F(TabPageSetTest, AddThatFailsGivesBackWhatItLoadedAndBuilt) {
    using corvane::kernel::FaultPoint;
    EXPECT_EQ(Add("NO_SUCH_PAGE", 0, TPF_CREATENOW), 0);
    // The last allocation of an add is the record array's: when it fails,
    // the page built for the record goes again.
    TabPageSet* pScratch = TabPageSetCreate(0xFFFF, hHost_, 101);
    // Restarts the call counter after the scratch set's own creation, so nAllocs counts the add
    // alone. Both sets are empty when CHECK_DIALOG is added, so the add to pSet_ should allocate
    // in the same sequence: if the scratch add made three allocations, the third one is made to
    // fail.
    corvane::kernel::reset_faults();
    TabPage scratch = {};
    scratch.hInstance = corvane::kernel::main_instance();
    scratch.lpszTemplate = "CHECK_DIALOG";
    scratch.wFlags = TPF_CREATENOW;
    ASSERT_EQ(TabPageSetAdd(pScratch, &scratch), 1);
    const auto nAllocs = corvane::kernel::fault_calls(FaultPoint::GlobalAlloc);
    TabPageSetDestroy(pScratch);
    g_notices.clear();
    corvane::kernel::arm_fault(FaultPoint::GlobalAlloc, nAllocs);
    EXPECT_EQ(Add("CHECK_DIALOG", 0, TPF_CREATENOW), 0);
    corvane::kernel::reset_faults();
    EXPECT_FALSE(GetDlgItem(hHost_, 103));
    EXPECT_EQ(pSet_->nPages, 0);
    EXPECT_EQ(pSet_->nLoaded, 0);
    EXPECT_EQ(Add("CHECK_DIALOG", 0, TPF_CREATENOW), 1);
}

} // namespace
