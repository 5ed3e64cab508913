// Tab selection: every change of the current tab goes through SelectTab,
// from a click or, with TAB_KEYBOARD_SELECT, from the keyboard.
//
// A change runs: approved by OnTabChanging -> page switched -> rows rotated ->
// OnTabDeactivated -> m_bChanging back to 0 -> repaint requested -> focus to
// the title window -> OnTabActivated. A notification may destroy the dialog;
// the change then stops at once without touching the object again.
#include "tabdlg.h"

#include "tablayout.h"
#include "tabtitle.h"

namespace {

// The dialog that owned hWnd still exists: its window was not destroyed,
// which would have taken it out of the map. A dialog without a window has
// nothing that a notification could destroy.
BOOL StillThere(HWND hWnd, const CTabDialog* pDlg) {
    if (!hWnd) {
        return TRUE;
    }
    void* p = nullptr;
    return g_tabDialogMap.Lookup(static_cast<WORD>(hWnd), p) && p == pDlg;
}

} // namespace

BOOL CTabDialog::InFirstRow(int nTab) const {
    return m_rowStart.GetSize() > 0 && m_rowStart[0] <= nTab &&
           nTab < m_rowStart[0] + m_nTabsPerRow;
}

void CTabDialog::NextTab() {
    const int nTabs = GetTabCount();
    if (nTabs == 0) {
        return;
    }
    m_nPrevTab = m_nCurTab;
    ++m_nCurTab;
    if (m_nCurTab >= nTabs) {
        m_nCurTab = 0;
    }
    SelectTab(TAB_KEYBOARD_SELECT, CPoint(0, 0));
}

void CTabDialog::PrevTab() {
    const int nTabs = GetTabCount();
    if (nTabs == 0) {
        return;
    }
    m_nPrevTab = m_nCurTab;
    --m_nCurTab;
    if (m_nCurTab < 0) {
        m_nCurTab = nTabs - 1;
    }
    SelectTab(TAB_KEYBOARD_SELECT, CPoint(0, 0));
}

int CTabDialog::TabAtPoint(CPoint point) const {
    const int nTabs = GetTabCount();
    for (int i = 0; i < nTabs && i < m_tabRects.GetSize() && i < m_rectTabIndex.GetSize(); ++i) {
        if (PtInRect(static_cast<RECT*>(m_tabRects[i]), point)) {
            return m_rectTabIndex[i];
        }
    }
    return -1;
}

// A click names the tab with the hit rectangles of the last paint; a keyboard
// selection finds it in m_nCurTab, with m_nPrevTab the tab still shown. From
// there both take one path; they differ only where a refused keyboard
// selection moves m_nCurTab back and where a click records the change.
void CTabDialog::SelectTab(UINT nFlags, CPoint point) {
    const HWND hWnd = m_hWnd;
    const BOOL bKeyboard = nFlags == TAB_KEYBOARD_SELECT;
    const int nNew = bKeyboard ? m_nCurTab : TabAtPoint(point);
    if (bKeyboard ? m_nCurTab == m_nPrevTab : nNew < 0 || nNew == m_nCurTab) {
        return;
    }
    if (nNew < 0 || nNew >= m_tabFlags.GetSize() || (m_tabFlags[nNew] & 1)) {
        MessageBeep(0);
        if (bKeyboard) {
            m_nCurTab = m_nPrevTab; // a refused tab leaves both on the tab shown
        }
        return;
    }
    // The caption of m_nCurTab: the tab still current for a click, the new
    // one for a keyboard selection.
    const BOOL bAllowed = OnTabChanging(nNew, GetCaption(m_nCurTab));
    if (!StillThere(hWnd, this)) {
        return;
    }
    if (!bAllowed) {
        if (bKeyboard) {
            m_nCurTab = m_nPrevTab;
        }
        return;
    }
    m_bChanging = TRUE;
    if (!m_bSharedPage && m_pPageSet != nullptr) {
        TabPageSetSelect(m_pPageSet, nNew);
        if (!StillThere(hWnd, this)) {
            return;
        }
    }
    if (!bKeyboard) {
        m_nPrevTab = m_nCurTab;
        m_nCurTab = nNew;
    }

    // Where no row moved and both tabs lie next to the page, that row alone changed.
    const BOOL bOneRow = RotateRows() == 0 && InFirstRow(m_nCurTab) && InFirstRow(m_nPrevTab);
    const RECT rcRepaint =
        bOneRow
            ? TabFirstRowRepaintRect(m_rcPage, m_nRows, m_nTextHeight, m_bVertical, m_bSharedPage)
            : TabRepaintRect(m_rcPage, m_nRows, m_nTextHeight, m_bVertical, m_bSharedPage);
    if (m_nPrevTab != -1) {
        OnTabDeactivated(m_nPrevTab, GetCaption(m_nPrevTab));
        if (!StillThere(hWnd, this)) {
            return;
        }
    }
    m_bChanging = FALSE;
    ::InvalidateRect(hWnd, &rcRepaint, TRUE);
    if (m_pTitleWnd != nullptr) {
        m_pTitleWnd->SetFocus();
        if (!StillThere(hWnd, this)) {
            return;
        }
    }
    OnTabActivated(m_nCurTab, GetCaption(m_nCurTab));
}
