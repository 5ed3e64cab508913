// Dialog start and shutdown: fonts, layout, growth, moved controls, pages,
// the starting row and tab, and what the window's end undoes.
#include <gtest/gtest.h>

#include <memory>

#include "corvane/gdi/state.h"
#include "corvane/kernel/state.h"
#include "corvane/user/state.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"
#include "tabtitle.h"

namespace {

using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

BOOL CALLBACK PlainProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Entry i is the first tab of row i, and row 0 is the one next to the page. With six tabs and
// three to a row, {3, 0} means that tabs 3 to 5 lie next to the page and tabs 0 to 2 behind them.
std::vector<int> Rows(const CWordArray& rowStart) {
    std::vector<int> v;
    for (int i = 0; i < rowStart.GetSize(); ++i) {
        v.push_back(rowStart[i]);
    }
    return v;
}

// Also serves as a check that the font is alive: GetObject fails on a deleted font, which fails
// the test and leaves the result all zero.
LOGFONT LogFontOf(CFont* pFont) {
    LOGFONT lf = {};
    EXPECT_TRUE(pFont->GetObject(sizeof lf, &lf));
    return lf;
}

// Where a template lays things out before it becomes a tab dialog.
struct PlainLayout {
    RECT rcWindow;
    RECT rcOutside; // control 120 in client coordinates
};

// Creates the template as an ordinary dialog, measures it and destroys it, to give the tests a
// baseline for the growth. A template without control 120 leaves rcOutside at zero.
PlainLayout LayOutPlain(LPCSTR lpszTemplate) {
    PlainLayout plain = {};
    HWND hDlg = CreateDialog(AfxGetInstanceHandle(), lpszTemplate, nullptr, PlainProc);
    GetWindowRect(hDlg, &plain.rcWindow);
    if (HWND hOutside = GetDlgItem(hDlg, IDC_OUTSIDE)) {
        GetWindowRect(hOutside, &plain.rcOutside);
        MapWindowPoints(nullptr, hDlg, reinterpret_cast<LPPOINT>(&plain.rcOutside), 2);
    }
    DestroyWindow(hDlg);
    return plain;
}

// The offset of the client origin from the window origin less the caption:
// the frame that the layout's coordinates do not take off.
POINT FrameOffset(HWND hDlg) {
    // With the window at (100, 50), its client origin at (104, 74) and a caption of 20, the result
    // is (4, 4). The tests add it to a control's plain position to get the position expected in
    // the tab dialog.
    RECT rc;
    GetWindowRect(hDlg, &rc);
    POINT origin = {0, 0};
    ClientToScreen(hDlg, &origin);
    return POINT{origin.x - rc.left, origin.y - rc.top - GetSystemMetrics(SM_CYCAPTION)};
}

// TabLibInit runs before a test makes its first tab dialog and TabLibTerm after the last one has
// ended, so tests end their dialogs within their own body.
class TabStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        TabLibInit();
    }
    void TearDown() override { TabLibTerm(); }
};

TEST_F(TabStartTest, HorizontalDialogGrowsDownAndLeftAndMovesItsControlsDown) {
    TabConfig config;
    config.lpszTemplate = "TABDLG_MID";
    const PlainLayout plain = LayOutPlain(config.lpszTemplate);
    CRecordingTabDlg dlg(config);
    ASSERT_EQ(dlg.m_nRows, 2);
    EXPECT_EQ(dlg.nStartTextHeight, 13); // "y" in 8-point MS Sans Serif
    // A row takes the text height plus 6, and 6 more are added once: (13 + 6) * 2 + 6 = 44.
    const int T = (dlg.nStartTextHeight + 6) * dlg.m_nRows + 6;
    EXPECT_EQ(T, 44);

    RECT rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.top, plain.rcWindow.top);
    EXPECT_EQ(rc.bottom, plain.rcWindow.bottom + T);
    // The left side grows by 8 for the one row behind the first, the same step per extra row as R
    // in the vertical test.
    EXPECT_EQ(rc.left, plain.rcWindow.left - 8);
    EXPECT_EQ(rc.right, plain.rcWindow.right);

    RECT rcOutside;
    dlg.GetDlgItem(IDC_OUTSIDE)->GetWindowRect(&rcOutside);
    dlg.ScreenToClient(reinterpret_cast<LPPOINT>(&rcOutside));
    const POINT frame = FrameOffset(dlg.m_hWnd);
    EXPECT_EQ(rcOutside.left, plain.rcOutside.left + frame.x);
    EXPECT_EQ(rcOutside.top, plain.rcOutside.top + frame.y + T);

    // The page area is where the placeholder now lies.
    RECT rcPlace;
    dlg.GetDlgItem(IDC_PLACEHOLDER)->GetWindowRect(&rcPlace);
    MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<LPPOINT>(&rcPlace), 2);
    EXPECT_EQ(dlg.m_rcPage.left, rcPlace.left);
    EXPECT_EQ(dlg.m_rcPage.top, rcPlace.top);
    EXPECT_EQ(dlg.m_rcPage.right, rcPlace.right);
    EXPECT_EQ(dlg.m_rcPage.bottom, rcPlace.bottom);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, VerticalDialogGrowsRightAndDownAndMovesItsControlsRight) {
    TabConfig config;
    config.lpszTemplate = "TABDLG_MID";
    config.bVertical = TRUE;
    config.nMaxPerRow = 3;
    const PlainLayout plain = LayOutPlain(config.lpszTemplate);
    CRecordingTabDlg dlg(config);
    ASSERT_GE(dlg.m_nRows, 2);
    // The text height is read from the dialog and not fixed, because the vertical style measures a
    // different font. T now widens the dialog, and R, 8 for each row after the first, makes it
    // taller; two rows give R = 8.
    const int T = (dlg.nStartTextHeight + 6) * dlg.m_nRows + 6;
    const int R = (dlg.m_nRows - 1) * 8;

    RECT rc;
    dlg.GetWindowRect(&rc);
    EXPECT_EQ(rc.left, plain.rcWindow.left);
    EXPECT_EQ(rc.right, plain.rcWindow.right + T);
    EXPECT_EQ(rc.bottom, plain.rcWindow.bottom + R);

    RECT rcOutside;
    dlg.GetDlgItem(IDC_OUTSIDE)->GetWindowRect(&rcOutside);
    dlg.ScreenToClient(reinterpret_cast<LPPOINT>(&rcOutside));
    const POINT frame = FrameOffset(dlg.m_hWnd);
    EXPECT_EQ(rcOutside.left, plain.rcOutside.left + frame.x + T);
    EXPECT_EQ(rcOutside.top, plain.rcOutside.top + frame.y);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, DialogIsKeptOnTheScreenAtTheLeftAndMovedUpAtTheBottom) {
    TabConfig config;
    const PlainLayout plainLeft = LayOutPlain(config.lpszTemplate);
    // Confirms that growing left by 8 would cross the screen edge. A plain dialog from 5 to 205
    // would end at -3 to 205; it has to lie at 0 to 208 instead, moved and not made narrower.
    ASSERT_LT(plainLeft.rcWindow.left, 8);
    {
        CRecordingTabDlg dlg(config);
        RECT rc;
        dlg.GetWindowRect(&rc);
        EXPECT_EQ(rc.left, 0);
        EXPECT_EQ(rc.right - rc.left, plainLeft.rcWindow.right - plainLeft.rcWindow.left + 8);
        dlg.DestroyWindow();
    }
    config.lpszTemplate = "TABDLG_LOW";
    const PlainLayout plainLow = LayOutPlain(config.lpszTemplate);
    CRecordingTabDlg dlg(config);
    RECT rc;
    dlg.GetWindowRect(&rc);
    // The bottom edge stops at the screen's height and the full growth of 44 is kept, so the top
    // edge must move up.
    EXPECT_EQ(rc.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(rc.bottom - rc.top, plainLow.rcWindow.bottom - plainLow.rcWindow.top + 44);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, DefaultFontsAreTheDialogsFontTurnedInTheVerticalStyle) {
    for (const BOOL bVertical : {FALSE, TRUE}) {
        TabConfig config;
        config.bVertical = bVertical;
        CRecordingTabDlg dlg(config);
        const LOGFONT tab = LogFontOf(dlg.m_pTabFont);
        const LOGFONT sel = LogFontOf(dlg.m_pSelFont);
        const LOGFONT page = LogFontOf(dlg.m_pPageFont);
        LOGFONT dialog = {};
        ::GetObject(HFONT(static_cast<WORD>(dlg.SendMessage(WM_GETFONT))), sizeof dialog, &dialog);
        EXPECT_EQ(tab.lfWeight, FW_NORMAL);
        EXPECT_EQ(sel.lfWeight, FW_BOLD);
        EXPECT_EQ(page.lfWeight, FW_NORMAL);
        EXPECT_EQ(page.lfEscapement, 0);
        EXPECT_STREQ(page.lfFaceName, dialog.lfFaceName);
        EXPECT_EQ(page.lfHeight, dialog.lfHeight);
        // Escapement and orientation are in tenths of a degree, so 900 is a quarter turn. The two
        // tab fonts turn with the strip while the page font, checked above, stays level. The face
        // changes to Arial only in the vertical style; horizontal tabs keep the dialog's own face.
        for (const LOGFONT& lf : {tab, sel}) {
            EXPECT_EQ(lf.lfEscapement, bVertical ? 900 : 0);
            EXPECT_EQ(lf.lfOrientation, bVertical ? 900 : 0);
            EXPECT_STREQ(lf.lfFaceName, bVertical ? "Arial" : dialog.lfFaceName);
        }
        if (bVertical) {
            EXPECT_EQ(tab.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
        }
        EXPECT_TRUE(dlg.m_bOwnTabFont && dlg.m_bOwnSelFont && dlg.m_bOwnPageFont);
        EXPECT_EQ(g_hPageFont, HFONT(dlg.m_pPageFont->GetSafeHandle()));
        dlg.DestroyWindow();
    }
}

TEST_F(TabStartTest, OwnFontsGoWithTheDialogCallerFontsStay) {
    const auto fonts = [] { return corvane::gdi::gdi_counts().fonts; };
    const std::size_t nBefore = fonts();
    TabConfig config;
    // The dialog manager's own font of the template, beside the three made here.
    HWND hPlain = CreateDialog(AfxGetInstanceHandle(), config.lpszTemplate, nullptr, PlainProc);
    const std::size_t nTemplateFonts = fonts() - nBefore;
    DestroyWindow(hPlain);
    {
        auto dlg = std::make_unique<CRecordingTabDlg>(config);
        EXPECT_EQ(fonts(), nBefore + nTemplateFonts + 3);
        dlg->DestroyWindow();
    }
    EXPECT_EQ(fonts(), nBefore);
    EXPECT_FALSE(g_hPageFont); // never left naming a deleted font

    CFont tabFont;
    CFont selFont;
    LOGFONT lf = {};
    lf.lfHeight = -11;
    lstrcpy(lf.lfFaceName, "Arial");
    ASSERT_TRUE(tabFont.CreateFontIndirect(&lf));
    ASSERT_TRUE(selFont.CreateFontIndirect(&lf));
    const std::size_t nCallers = fonts();
    {
        config.pTabFont = &tabFont;
        config.pSelFont = &selFont;
        config.pPageFont = &tabFont;
        CRecordingTabDlg dlg(config);
        EXPECT_EQ(dlg.m_pTabFont, &tabFont);
        EXPECT_EQ(dlg.m_pSelFont, &selFont);
        EXPECT_FALSE(dlg.m_bOwnTabFont || dlg.m_bOwnSelFont || dlg.m_bOwnPageFont);
        dlg.DestroyWindow();
    }
    EXPECT_EQ(fonts(), nCallers);
    LOGFONT after = {};
    // GetObject succeeds only on a font that still exists, so this shows that the caller's fonts
    // outlived the dialog.
    EXPECT_TRUE(tabFont.GetObject(sizeof after, &after));
    EXPECT_TRUE(selFont.GetObject(sizeof after, &after));
}

TEST_F(TabStartTest, DialogWithoutAFontMakesItsFontsFromTheSystemFont) {
    TabConfig config;
    config.lpszTemplate = "NOFONT";
    config.bVertical = TRUE;
    CRecordingTabDlg dlg(config);
    for (CFont* pFont : {dlg.m_pTabFont, dlg.m_pSelFont, dlg.m_pPageFont}) {
        ASSERT_NE(pFont, nullptr);
        // TAB_DEFAULT_FONT is a marker that asks for a default font, not a usable object. The
        // start has to replace it before anything calls through the pointer.
        ASSERT_NE(pFont, TAB_DEFAULT_FONT);
        EXPECT_TRUE(pFont->GetSafeHandle());
    }
    EXPECT_EQ(LogFontOf(dlg.m_pTabFont).lfEscapement, 900);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, SharedPageRegistersOnlyTheFirstPage) {
    TabConfig config;
    config.bSharedPage = TRUE;
    config.nInitialTab = 4;
    {
        CRecordingTabDlg dlg(config);
        ASSERT_NE(dlg.m_pPageSet, nullptr);
        // Of the page names just the first is used, so tab 4 is current while page 0 is on show:
        // the current tab and the shown page are separate in this mode.
        EXPECT_EQ(dlg.m_pPageSet->nPages, 1);
        EXPECT_EQ(dlg.ShownPage(), 0);
        EXPECT_EQ(dlg.m_nCurTab, 4);
        dlg.DestroyWindow();
    }
    // With the first name gone no other name takes its place: the set is empty and ShownPage gives
    // -1.
    config.pages[0] = nullptr;
    CRecordingTabDlg dlg(config);
    EXPECT_EQ(dlg.m_pPageSet->nPages, 0);
    EXPECT_EQ(dlg.ShownPage(), -1);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, TabWithoutAPageNameHasNoPage) {
    TabConfig config;
    config.pages[3] = nullptr;
    config.nInitialTab = 3;
    CRecordingTabDlg dlg(config);
    EXPECT_EQ(dlg.m_pPageSet->nPages, 5);
    EXPECT_EQ(dlg.ShownPage(), -1);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, StartingTabsRowComesNextToThePageAndIsReportedFirst) {
    TabConfig config;
    config.nInitialTab = 5;
    CRecordingTabDlg dlg(config);
    EXPECT_EQ(dlg.m_nTabsPerRow, 3);
    // Tab 5 belongs to the row that starts at 3, so the rows turn from {0, 3} to {3, 0}.
    EXPECT_EQ(Rows(dlg.m_rowStart), (std::vector<int>{3, 0}));
    ASSERT_FALSE(dlg.log.empty());
    EXPECT_EQ(dlg.log[0], "activated 5 'About...' changing=0 shown=5 repaint=1 focus=title");
    EXPECT_EQ(dlg.log.size(), 1u);
    EXPECT_EQ(dlg.m_nPrevTab, -1);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PLACEHOLDER)->IsWindowVisible());
    EXPECT_TRUE(dlg.m_bTitleFocus);
    void* p = nullptr;
    EXPECT_TRUE(g_tabDialogMap.Lookup(static_cast<WORD>(dlg.m_hWnd), p));
    EXPECT_EQ(p, &dlg);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, WindowsEndRemovesTheDialogFromTheMapAndFreesItsPages) {
    const auto before = corvane::kernel::kernel_counts();
    TabConfig config;
    auto dlg = std::make_unique<CRecordingTabDlg>(config);
    // Saved because DestroyWindow clears m_hWnd, and the handle is the key for the map lookup
    // below.
    const HWND hWnd = dlg->m_hWnd;
    dlg->DestroyWindow();
    void* p = nullptr;
    EXPECT_FALSE(g_tabDialogMap.Lookup(static_cast<WORD>(hWnd), p));
    // Both pointers are cleared while the C++ object still lives, so a later call on it can see
    // that the page set and the title window are gone.
    EXPECT_EQ(dlg->m_pPageSet, nullptr);
    EXPECT_EQ(dlg->m_pTitleWnd, nullptr);
    dlg.reset();
    const auto after = corvane::kernel::kernel_counts();
    EXPECT_EQ(after.global_blocks, before.global_blocks);
    EXPECT_EQ(after.loaded_resources, before.loaded_resources);
    EXPECT_EQ(after.live(corvane::kernel::HandleKind::Window),
              before.live(corvane::kernel::HandleKind::Window));
}

// The second bitmap is measured, the only one of a list of one; an empty list
// measures none, keeps no room for bitmaps and paints every tab.
// New tabs for a running dialog: its fonts are made at once, the page
// controls move to the new page font before the old one is deleted, and the
// next paint draws the new tabs in rows of the width the dialog has.
TEST_F(TabStartTest, SetTabInfoOnARunningDialogMakesNewFontsAndKeepsThePageFontValid) {
    TabConfig config;
    CRecordingTabDlg dlg(config);
    corvane::user::run_until_idle();
    const HWND hControl = dlg.GetDlgItem(IDC_RADIO1)->m_hWnd;
    const HFONT hOldPageFont(static_cast<WORD>(::SendMessage(hControl, WM_GETFONT, 0, 0)));
    ASSERT_EQ(hOldPageFont, HFONT(dlg.m_pPageFont->GetSafeHandle()));

    auto* pTitles = new CPtrArray;
    auto* pNames = new CPtrArray;
    for (const char* caption : {"One", "Two", "Three", "Four"}) {
        pTitles->Add(TabNewString(caption));
        pNames->Add(nullptr);
    }
    // Tab 2 is the new current tab and 3 the limit per row, so four tabs make rows starting at 0
    // and 3. Tab 2 lies in the first row and nothing turns; NextTab moves to tab 3 in the second
    // row and the order becomes {3, 0}.
    dlg.SetTabInfo(pTitles, pNames, IDC_PLACEHOLDER, 2, nullptr, nullptr, TAB_DEFAULT_FONT,
                   TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, 0, 3);
    for (CFont* pFont : {dlg.m_pTabFont, dlg.m_pSelFont, dlg.m_pPageFont}) {
        ASSERT_NE(pFont, nullptr);
        ASSERT_NE(pFont, TAB_DEFAULT_FONT);
        LogFontOf(pFont);
    }
    EXPECT_TRUE(dlg.m_bOwnTabFont && dlg.m_bOwnSelFont && dlg.m_bOwnPageFont);
    EXPECT_EQ(LogFontOf(dlg.m_pSelFont).lfWeight, FW_BOLD);
    const HFONT hNewPageFont(static_cast<WORD>(::SendMessage(hControl, WM_GETFONT, 0, 0)));
    // A control still holding the old handle would draw with a deleted font, so the control, the
    // dialog and g_hPageFont must agree.
    EXPECT_EQ(hNewPageFont, HFONT(dlg.m_pPageFont->GetSafeHandle()));
    EXPECT_EQ(g_hPageFont, hNewPageFont);
    LOGFONT lf;
    EXPECT_EQ(::GetObject(hOldPageFont, sizeof lf, &lf), 0); // the old one is gone

    corvane::user::run_until_idle();
    EXPECT_EQ(Rows(dlg.m_rowStart), (std::vector<int>{0, 3}));
    EXPECT_EQ(dlg.m_tabRects.GetSize(), 4);
    EXPECT_EQ(dlg.m_strTitle, "Three");
    dlg.NextTab();
    corvane::user::run_until_idle();
    EXPECT_EQ(Rows(dlg.m_rowStart), (std::vector<int>{3, 0}));
    EXPECT_EQ(dlg.m_strTitle, "Four");
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, BitmapListsOfAnyLengthAreMeasuredWithinTheirEntries) {
    const struct {
        // nRoom is the bitmap width plus 5, or 0 without bitmaps: 13 + 5 = 18 and 15 + 5 = 20.
        // Lists of two and six agree, because further entries do not change which one is measured.
        int nBitmaps, cx, cy, nRoom;
    } cases[] = {{0, 0, 0, 0}, {1, 13, 15, 18}, {2, 15, 15, 20}, {6, 15, 15, 20}};
    for (const auto& c : cases) {
        TabConfig config;
        config.nBitmaps = c.nBitmaps;
        CRecordingTabDlg dlg(config);
        // An empty list is still a list: the pointer is set even when nBitmaps is 0, so a null
        // test does not tell whether there are bitmaps.
        ASSERT_NE(dlg.m_pTabBitmaps, nullptr);
        EXPECT_EQ(dlg.m_cxBitmap, c.cx) << c.nBitmaps;
        EXPECT_EQ(dlg.m_cyBitmap, c.cy) << c.nBitmaps;
        EXPECT_EQ(dlg.GetBitmapRoom(), c.nRoom) << c.nBitmaps;
        corvane::user::run_until_idle();
        EXPECT_EQ(dlg.m_tabRects.GetSize(), 6) << c.nBitmaps;
        dlg.DestroyWindow();
    }
}

TEST_F(TabStartTest, TabsTooWideForTheirRowGetARowEach) {
    TabConfig config;
    config.captions = {std::string(80, 'W'), "B", "C"};
    config.pages = {"CHECK_DIALOG", nullptr, nullptr};
    CRecordingTabDlg dlg(config);
    // The 80-letter caption sets the limit for the whole strip, so the short tabs B and C do not
    // share a row either.
    EXPECT_EQ(dlg.m_nTabsPerRow, 1);
    EXPECT_EQ(dlg.m_nRows, 3);
    EXPECT_EQ(Rows(dlg.m_rowStart), (std::vector<int>{0, 1, 2}));
    corvane::user::run_until_idle();
    EXPECT_EQ(dlg.m_tabRects.GetSize(), 3);
    dlg.DestroyWindow();
}

TEST_F(TabStartTest, DialogWithoutTabsStartsAndPaintsNothing) {
    TabConfig config;
    config.captions.clear();
    config.pages.clear();
    CRecordingTabDlg dlg(config);
    corvane::user::run_until_idle();
    EXPECT_EQ(dlg.m_tabRects.GetSize(), 0);
    EXPECT_TRUE(dlg.log.empty());
    // With no tab to wrap to, both calls must leave the log empty instead of reporting a change.
    dlg.NextTab();
    dlg.PrevTab();
    EXPECT_TRUE(dlg.log.empty());
    dlg.DestroyWindow();
}

class FailingExchangeDlg : public CRecordingTabDlg {
public:
    using CRecordingTabDlg::CRecordingTabDlg;
    // In MFC, Fail leaves the exchange by throwing a CUserException, so UpdateData fails during
    // the dialog's start.
    void DoDataExchange(CDataExchange* pDX) override { pDX->Fail(); }
};

TEST_F(TabStartTest, FailingDataExchangeEndsTheDialogWithAbort) {
    TabConfig config;
    // The null parent argument picks the constructor that leaves window creation to DoModal, so
    // the failure happens inside the modal call.
    FailingExchangeDlg dlg(config, nullptr);
    EXPECT_EQ(dlg.DoModal(), IDABORT);
    ASSERT_FALSE(dlg.log.empty());
    // Just the first 11 characters are compared, the event and the tab. The start's activation is
    // still reported first, while the page, repaint and focus parts are left open.
    EXPECT_EQ(dlg.log[0].substr(0, 11), "activated 0");
}

} // namespace
