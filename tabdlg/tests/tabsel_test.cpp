// Tab selection: clicks and keyboard selections with a recording dialog, the
// exact order of the notifications, the page switch, the repaint request and
// the focus, the refusals, and the row rotation.
#include <gtest/gtest.h>

#include <memory>

#include "corvane/gdi/surface.h"
#include "corvane/user/input.h"
#include "corvane/user/state.h"
#include "tablayout.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"

namespace {

using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

std::vector<int> Rows(const CWordArray& rowStart) {
    std::vector<int> v;
    for (int i = 0; i < rowStart.GetSize(); ++i) {
        v.push_back(rowStart[i]);
    }
    return v;
}

// The centre of a tab's hit rectangle, in the dialog's client coordinates.
CPoint CentreOf(const CTabDialog& dlg, int nTab) {
    for (int p = 0; p < dlg.m_rectTabIndex.GetSize(); ++p) {
        if (dlg.m_rectTabIndex[p] == nTab) {
            const RECT& r = *static_cast<const RECT*>(dlg.m_tabRects[p]);
            return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        }
    }
    ADD_FAILURE() << "tab " << nTab << " is not drawn";
    return CPoint(-1, -1);
}

// A click through the mouse as a user makes it.
void Click(CWnd& wnd, CPoint point) {
    wnd.ClientToScreen(&point);
    corvane::user::raw_mouse_move(point.x, point.y);
    corvane::user::raw_mouse_button(0, true);
    corvane::user::raw_mouse_button(0, false);
    corvane::user::run_until_idle();
}

void KeyboardSelect(CTabDialog& dlg, int nTab) {
    dlg.m_nPrevTab = dlg.m_nCurTab;
    dlg.m_nCurTab = nTab;
    dlg.SelectTab(TAB_KEYBOARD_SELECT, CPoint(0, 0));
}

class TabSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        TabLibInit();
    }
    void TearDown() override { TabLibTerm(); }

    // A sample-like dialog on tab 1, painted, with the focus on a control
    // that belongs to no page.
    std::unique_ptr<CRecordingTabDlg> Open(TabConfig config = {}) {
        config.nInitialTab = 1;
        config.lpszTemplate = "TABDLG_MID";
        auto dlg = std::make_unique<CRecordingTabDlg>(config);
        corvane::user::run_until_idle();
        dlg->GetDlgItem(IDC_OUTSIDE)->SetFocus();
        dlg->log.clear();
        nBeeps_ = corvane::user::beep_count();
        return dlg;
    }
    unsigned Beeps() const { return corvane::user::beep_count() - nBeeps_; }

    unsigned nBeeps_ = 0;
};

TEST_F(TabSelectTest, ClickRunsTheChangeInItsOrder) {
    auto dlg = Open();
    Click(*dlg, CentreOf(*dlg, 4));
    EXPECT_EQ(dlg->log, (std::vector<std::string>{
                            "changing 4 'Check Boxes'",
                            "deactivated 1 'Check Boxes' changing=1 shown=4 repaint=0 focus=other",
                            "activated 4 'List Box' changing=0 shown=4 repaint=1 focus=title"}));
    EXPECT_EQ(dlg->m_nPrevTab, 1);
    EXPECT_EQ(dlg->m_nCurTab, 4);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{3, 0}));
    EXPECT_EQ(Beeps(), 0u);
    // The repaint drew the rows in their new order: tab 3 is now next to the page.
    EXPECT_EQ(dlg->m_rectTabIndex[0], 3);
    EXPECT_EQ(dlg->m_strTitle, "List Box");
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, KeyboardChangeAsksWithTheNewTabsCaption) {
    auto dlg = Open();
    KeyboardSelect(*dlg, 4);
    EXPECT_EQ(dlg->log, (std::vector<std::string>{
                            "changing 4 'List Box'",
                            "deactivated 1 'Check Boxes' changing=1 shown=4 repaint=0 focus=other",
                            "activated 4 'List Box' changing=0 shown=4 repaint=1 focus=title"}));
    EXPECT_EQ(dlg->m_nPrevTab, 1);
    EXPECT_EQ(dlg->m_nCurTab, 4);
    dlg->DestroyWindow();
}

// Clicks on the strip as soon as the start is over, before any paint. Made
// with the modal constructor and created afterwards, so that its own
// OnInitDialog runs.
class CClickingTabDlg : public CRecordingTabDlg {
public:
    using CRecordingTabDlg::CRecordingTabDlg;
    int nRectsAtClick = -1;
    BOOL OnInitDialog() override {
        const BOOL bFocus = CRecordingTabDlg::OnInitDialog();
        nRectsAtClick = m_tabRects.GetSize();
        for (int y = 2; y < m_rcPage.top; y += 4) {
            SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(m_rcPage.left + 40, y));
        }
        return bFocus;
    }
};

TEST_F(TabSelectTest, ClicksThatNameNoOtherTabDoNothing) {
    // Before the first paint there is no hit rectangle to find.
    CClickingTabDlg unpainted(TabConfig(), nullptr);
    ASSERT_TRUE(unpainted.Create(IDD_TABDLG));
    EXPECT_EQ(unpainted.log.size(), 1u); // the start's activation only
    EXPECT_EQ(unpainted.nRectsAtClick, 0);
    unpainted.DestroyWindow();

    auto dlg = Open();
    const HWND hFocus = ::GetFocus();
    const RECT& current = *static_cast<const RECT*>(dlg->m_tabRects[1]);
    ASSERT_EQ(dlg->m_rectTabIndex[1], 1);
    // The current tab, beside the title window that covers its caption.
    Click(*dlg, CPoint(current.left + 1, current.top + 1));
    // Nowhere near a tab.
    Click(*dlg, CPoint(dlg->m_rcPage.right + 2, dlg->m_rcPage.bottom - 2));
    EXPECT_TRUE(dlg->log.empty());
    EXPECT_EQ(::GetFocus(), hFocus);
    EXPECT_EQ(Beeps(), 0u);
    EXPECT_EQ(dlg->m_nCurTab, 1);
    EXPECT_EQ(dlg->m_nPrevTab, -1);
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, DisabledTabBeepsOnceAndStaysUnselected) {
    auto dlg = Open();
    dlg->DisableTab(4);
    corvane::user::run_until_idle();
    Click(*dlg, CentreOf(*dlg, 4));
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_TRUE(dlg->log.empty());
    EXPECT_EQ(dlg->m_nCurTab, 1);
    EXPECT_EQ(dlg->m_nPrevTab, -1);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{0, 3}));

    // From the keyboard the indexes go back to the tab whose page is shown.
    KeyboardSelect(*dlg, 4);
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_TRUE(dlg->log.empty());
    EXPECT_EQ(dlg->m_nCurTab, 1);
    EXPECT_EQ(dlg->m_nPrevTab, 1);
    EXPECT_EQ(dlg->ShownPage(), 1);
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, RefusedChangeLeavesEverythingAsItWas) {
    auto dlg = Open();
    dlg->bRefuseChange = TRUE;
    Click(*dlg, CentreOf(*dlg, 4));
    EXPECT_EQ(dlg->log, (std::vector<std::string>{"changing 4 'Check Boxes'"}));
    EXPECT_EQ(dlg->m_nCurTab, 1);
    EXPECT_EQ(dlg->m_nPrevTab, -1); // a click keeps the earlier value
    dlg->log.clear();
    KeyboardSelect(*dlg, 2);
    EXPECT_EQ(dlg->log, (std::vector<std::string>{"changing 2 'Edit Control'"}));
    EXPECT_EQ(dlg->m_nCurTab, 1);
    EXPECT_EQ(dlg->m_nPrevTab, 1);
    EXPECT_EQ(dlg->ShownPage(), 1);
    EXPECT_EQ(Beeps(), 0u);
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, NextAndPrevWrapAroundAndASingleTabStaysPut) {
    auto dlg = Open();
    KeyboardSelect(*dlg, 5);
    dlg->NextTab();
    EXPECT_EQ(dlg->m_nCurTab, 0);
    EXPECT_EQ(dlg->m_nPrevTab, 5);
    dlg->PrevTab();
    EXPECT_EQ(dlg->m_nCurTab, 5);
    EXPECT_EQ(dlg->ShownPage(), 5);
    dlg->DestroyWindow();

    TabConfig single;
    single.captions = {"Only"};
    single.pages = {"CHECK_DIALOG"};
    CRecordingTabDlg one(single);
    one.log.clear();
    one.NextTab();
    one.PrevTab();
    EXPECT_TRUE(one.log.empty());
    EXPECT_EQ(one.m_nCurTab, 0);
    one.DestroyWindow();
}

TEST_F(TabSelectTest, RowsRotateKeepingTheirCyclicOrder) {
    TabConfig config;
    config.captions.push_back("Seventh");
    config.pages.push_back(nullptr);
    auto dlg = Open(config);
    ASSERT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{0, 3, 6}));
    KeyboardSelect(*dlg, 6);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{6, 0, 3}));
    KeyboardSelect(*dlg, 4);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{3, 6, 0}));
    KeyboardSelect(*dlg, 5);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{3, 6, 0}));
    dlg->DestroyWindow();
}

// The strip's pixels on the screen: the dialog's client area above the page,
// with the page's top edge (the page's controls draw themselves).
std::vector<std::uint32_t> StripPixels(const CTabDialog& dlg) {
    RECT rc;
    dlg.GetClientRect(&rc);
    rc.bottom = dlg.m_rcPage.top + 3;
    dlg.ClientToScreen(&rc);
    const corvane::gdi::Surface& screen = corvane::gdi::screen();
    std::vector<std::uint32_t> pixels;
    for (int y = std::max(rc.top, 0); y < std::min<int>(rc.bottom, screen.height()); ++y) {
        for (int x = std::max(rc.left, 0); x < std::min<int>(rc.right, screen.width()); ++x) {
            pixels.push_back(screen.pixel(x, y));
        }
    }
    return pixels;
}

// A change that stays in the row next to the page asks for that row and the
// page only; one that moves the rows asks for all of them. Either way the
// strip ends as a repaint of the whole dialog leaves it.
TEST_F(TabSelectTest, ChangeRepaintsTheRowsItChangesAndEndsAsAWholeRepaint) {
    TabConfig config;
    config.nBitmaps = 6;
    config.bColors = true;
    config.crSelText = RGB(255, 0, 0);
    auto dlg = Open(config);
    ASSERT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{0, 3}));
    const struct {
        int nTab;
        BOOL bOneRow;
    } changes[] = {{2, TRUE}, {0, TRUE}, {4, FALSE}, {3, TRUE}, {1, FALSE}};
    for (const auto& change : changes) {
        const RECT rcAsked =
            change.bOneRow
                ? TabFirstRowRepaintRect(dlg->m_rcPage, dlg->m_nRows, dlg->m_nTextHeight, FALSE,
                                         FALSE)
                : TabRepaintRect(dlg->m_rcPage, dlg->m_nRows, dlg->m_nTextHeight, FALSE, FALSE);
        KeyboardSelect(*dlg, change.nTab);
        RECT rcUpdate;
        ASSERT_TRUE(::GetUpdateRect(dlg->m_hWnd, &rcUpdate, FALSE));
        EXPECT_EQ(rcUpdate.top, std::max(rcAsked.top, 0)) << "to tab " << change.nTab;
        corvane::user::run_until_idle();
        const std::vector<std::uint32_t> after = StripPixels(*dlg);
        dlg->InvalidateRect(nullptr, TRUE);
        corvane::user::run_until_idle();
        EXPECT_TRUE(after == StripPixels(*dlg)) << "to tab " << change.nTab;
    }
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, SharedPageNeverSwitchesButEverythingElseHappens) {
    TabConfig config;
    config.bSharedPage = TRUE;
    auto dlg = Open(config);
    Click(*dlg, CentreOf(*dlg, 4));
    EXPECT_EQ(dlg->log, (std::vector<std::string>{
                            "changing 4 'Check Boxes'",
                            "deactivated 1 'Check Boxes' changing=1 shown=0 repaint=0 focus=other",
                            "activated 4 'List Box' changing=0 shown=0 repaint=1 focus=title"}));
    EXPECT_EQ(dlg->m_pPageSet->nCurPageID, 0);
    EXPECT_EQ(Rows(dlg->m_rowStart), (std::vector<int>{3, 0}));
    dlg->DestroyWindow();
}

TEST_F(TabSelectTest, OkReportsTheCurrentTabsDeactivationCancelReportsNothing) {
    auto dlg = Open();
    dlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(dlg->log, (std::vector<std::string>{"cancel"}));
    dlg->log.clear();
    dlg->SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_EQ(dlg->log.size(), 1u);
    EXPECT_EQ(dlg->log[0].substr(0, 27), "deactivated 1 'Check Boxes'");
    dlg->DestroyWindow();
}

// A modeless dialog that goes away inside a notification, object and all.
class CVanishingTabDlg : public CRecordingTabDlg {
public:
    using CRecordingTabDlg::CRecordingTabDlg;
    static int nDeleted;
    ~CVanishingTabDlg() override { ++nDeleted; }
    void OnTabDeactivated(int nTab, CString* pCaption) override {
        CRecordingTabDlg::OnTabDeactivated(nTab, pCaption);
        DestroyWindow();
    }
    void PostNcDestroy() override { delete this; }
};
int CVanishingTabDlg::nDeleted = 0;

TEST_F(TabSelectTest, DialogDestroyedByANotificationEndsTheChangeSafely) {
    TabConfig config;
    auto* pDlg = new CVanishingTabDlg(config);
    corvane::user::run_until_idle();
    const HWND hWnd = pDlg->m_hWnd;
    CVanishingTabDlg::nDeleted = 0;
    pDlg->NextTab();
    EXPECT_EQ(CVanishingTabDlg::nDeleted, 1);
    EXPECT_FALSE(::IsWindow(hWnd));
    corvane::user::run_until_idle();
}

} // namespace
