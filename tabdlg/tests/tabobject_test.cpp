// The tab dialog object on its own, before any window: configuration, the
// single-tab operations and what the destructor frees.
#include "tabdlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tabtest_util.h"

// Live heap blocks of this program, to see that the dialog frees exactly what
// it was handed.
namespace {
std::atomic<long> g_liveBlocks{0};
} // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    ++g_liveBlocks;
    return p;
}
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        --g_liveBlocks;
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// Captions and page names, entry 3 of the names null; handed to the dialog.
struct TabLists {
    CPtrArray* pTitles = new CPtrArray;
    CPtrArray* pNames = new CPtrArray;
    explicit TabLists(int nTabs = 6) {
        const char* captions[] = {"Radio", "Check", "Edit", "Demos", "List", "About"};
        for (int n = 0; n < nTabs; ++n) {
            pTitles->Add(TabNewString(captions[n]));
            pNames->Add(n == 3 ? nullptr : TabNewString("PAGE"));
        }
    }
};

void Configure(CTabDialog& dlg, const TabLists& lists, int nInitialTab) {
    dlg.SetTabInfo(lists.pTitles, lists.pNames, 101, nInitialTab, nullptr, nullptr,
                   TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, TAB_DEFAULT_FONT, 0, 3);
}

TEST(TabDialogObjectTest, StartTabComesFromSetTabInfoAndIsKeptInRange) {
    for (const auto& [nInitial, nExpected] : {std::pair{-1, 0}, {9, 5}, {2, 2}, {-4, 0}}) {
        CTabDialog dlg(102, nullptr, 4, FALSE, FALSE, FALSE);
        Configure(dlg, TabLists(), nInitial);
        EXPECT_EQ(dlg.m_nCurTab, nExpected) << "initial tab " << nInitial;
    }
}

TEST(TabDialogObjectTest, EveryTabStartsEnabled) {
    CTabDialog dlg(0, FALSE, FALSE, FALSE);
    Configure(dlg, TabLists(), 0);
    ASSERT_EQ(dlg.m_tabFlags.GetSize(), 6);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(dlg.m_tabFlags[n], 0) << n;
    }
    EXPECT_EQ(dlg.m_nRowShift, 8);
    EXPECT_EQ(dlg.m_nMaxPerRow, 3);
    EXPECT_EQ(dlg.m_pTabFont, TAB_DEFAULT_FONT);
}

TEST(TabDialogObjectTest, DisableSetsBitZeroAndEnableClearsEveryBit) {
    CTabDialog dlg(0, FALSE, FALSE, FALSE);
    Configure(dlg, TabLists(), 0);
    dlg.DisableTab(1);
    EXPECT_EQ(dlg.m_tabFlags[1], 1);
    dlg.m_tabFlags[1] = 6;
    dlg.DisableTab(1);
    EXPECT_EQ(dlg.m_tabFlags[1], 7);
    dlg.EnableTab(1);
    EXPECT_EQ(dlg.m_tabFlags[1], 0);
    EXPECT_EQ(dlg.m_tabFlags[0], 0);
    EXPECT_EQ(dlg.m_tabFlags[2], 0);
}

TEST(TabDialogObjectTest, SetTabCaptionKeepsTheStringObject) {
    CTabDialog dlg(0, FALSE, FALSE, FALSE);
    TabLists lists;
    Configure(dlg, lists, 0);
    const CString* pSeen = static_cast<CString*>(lists.pTitles->GetAt(1));
    dlg.SetTabCaption(1, "Hi!");
    EXPECT_EQ(static_cast<CString*>(dlg.m_pTabTitles->GetAt(1)), pSeen);
    EXPECT_EQ(*pSeen, "Hi!");
    CString copy = dlg.GetTabCaption(1);
    EXPECT_EQ(copy, "Hi!");
    copy = "changed";
    EXPECT_EQ(*pSeen, "Hi!");
}

TEST(TabDialogObjectTest, IndexesOutsideTheTabsDoNothing) {
    CTabDialog dlg(0, FALSE, FALSE, FALSE);
    Configure(dlg, TabLists(), 0);
    for (int nTab : {-1, 6, 1000}) {
        dlg.SetTabCaption(nTab, "x");
        dlg.DisableTab(nTab);
        dlg.EnableTab(nTab);
        dlg.InvalidateTab(nTab);
        EXPECT_TRUE(dlg.GetTabCaption(nTab).IsEmpty()) << nTab;
    }
    EXPECT_EQ(dlg.m_tabFlags.GetSize(), 6);
    EXPECT_EQ(dlg.GetTabCaption(5), "About");
}

TEST(TabDialogObjectTest, DestructorFreesTheListsTheirStringsAndTheHitRectangles) {
    const long nBefore = g_liveBlocks;
    {
        CTabDialog dlg(102, nullptr, 0, FALSE, FALSE, FALSE);
        Configure(dlg, TabLists(), 0); // six captions, five page names
        dlg.m_tabRects.Add(new RECT{0, 0, 1, 1});
        dlg.m_tabRects.Add(new RECT{1, 1, 2, 2});
    }
    EXPECT_EQ(g_liveBlocks, nBefore);
}

// What the destructor of a dialog that never started looks at: no lists, no
// hit rectangles, no fonts of its own.
TEST(TabDialogObjectTest, DialogThatNeverStartedHoldsNothingToFree) {
    CTabDialog modal(102, nullptr, 0, FALSE, FALSE, FALSE);
    CTabDialog modeless(0, FALSE, TRUE, TRUE);
    for (const CTabDialog* pDlg : {&modal, &modeless}) {
        EXPECT_EQ(pDlg->m_pTabTitles, nullptr);
        EXPECT_EQ(pDlg->m_pPageNames, nullptr);
        EXPECT_EQ(pDlg->m_tabRects.GetSize(), 0);
        EXPECT_FALSE(pDlg->m_bOwnTabFont || pDlg->m_bOwnSelFont || pDlg->m_bOwnPageFont);
        EXPECT_EQ(pDlg->m_pPageSet, nullptr);
    }
}

// Painting without a window into a memory DC whose clip box shows nothing:
// every tab still gets its hit rectangle, and each paint leaves exactly the
// rectangles of its tabs on the heap, fewer when fewer tabs are drawn.
TEST(TabDialogObjectTest, EveryPaintFreesTheRectanglesItNoLongerNeeds) {
    tabtest::StartPlatform();
    CTabDialog dlg(0, FALSE, FALSE, FALSE);
    Configure(dlg, TabLists(), 0);
    dlg.m_pTabFont = dlg.m_pSelFont = dlg.m_pPageFont = nullptr; // the DC's font serves
    dlg.m_rcPage = RECT{10, 100, 310, 300};
    dlg.m_nTabWidth = 50;
    dlg.m_nGap = 7;
    dlg.m_nTabsPerRow = 3;
    dlg.m_nRows = 2;
    dlg.m_rowStart.Add(0);
    dlg.m_rowStart.Add(3);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dlg.PaintTabs(&dc);
    ASSERT_EQ(dlg.m_tabRects.GetSize(), 6);
    const long nSixTabs = g_liveBlocks;
    for (int i = 0; i < 3; ++i) {
        dlg.PaintTabs(&dc);
        EXPECT_EQ(g_liveBlocks, nSixTabs);
    }
    dlg.m_nRows = 1;
    dlg.PaintTabs(&dc);
    EXPECT_EQ(dlg.m_tabRects.GetSize(), 3);
    EXPECT_EQ(g_liveBlocks, nSixTabs - 3);
    dlg.m_nRows = 2;
    dlg.PaintTabs(&dc);
    EXPECT_EQ(dlg.m_rectTabIndex.GetSize(), 6);
    EXPECT_EQ(g_liveBlocks, nSixTabs);
    EXPECT_EQ(static_cast<const RECT*>(dlg.m_tabRects[4])->left, 75);
}

TEST(TabDialogObjectTest, SecondSetTabInfoFreesTheFirstListsAndStartsAfresh) {
    const long nBefore = g_liveBlocks;
    {
        CTabDialog dlg(0, FALSE, FALSE, FALSE);
        Configure(dlg, TabLists(), 0);
        dlg.DisableTab(2);
        Configure(dlg, TabLists(4), 9);
        EXPECT_EQ(dlg.m_tabFlags.GetSize(), 4);
        EXPECT_EQ(dlg.m_tabFlags[2], 0);
        EXPECT_EQ(dlg.m_nCurTab, 3);
    }
    EXPECT_EQ(g_liveBlocks, nBefore);
}

} // namespace
