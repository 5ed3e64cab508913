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

void CTabDialog::SelectTab(UINT nFlags, CPoint point) {
    const HWND hWnd = m_hWnd;
    if (nFlags != TAB_KEYBOARD_SELECT) {
        // A click: the hit rectangles of the last paint name the tab.
        const int nTabs = GetTabCount();
        int i = 0;
        while (i < nTabs &&
               !(i < m_tabRects.GetSize() && PtInRect(static_cast<RECT*>(m_tabRects[i]), point))) {
            ++i;
        }
        if (i >= nTabs || i >= m_rectTabIndex.GetSize()) {
            return;
        }
        const int t = m_rectTabIndex[i];
        if (t == m_nCurTab) {
            return;
        }
        if (m_tabFlags[t] & 1) {
            MessageBeep(0);
            return;
        }
        // The clicked tab, with the caption of the tab that is still current.
        const BOOL bAllowed = OnTabChanging(t, GetCaption(m_nCurTab));
        if (!StillThere(hWnd, this) || !bAllowed) {
            return;
        }
        m_bChanging = TRUE;
        if (!m_bSharedPage && m_pPageSet != nullptr) {
            TabPageSetSelect(m_pPageSet, t);
            if (!StillThere(hWnd, this)) {
                return;
            }
        }
        m_nPrevTab = m_nCurTab;
        m_nCurTab = t;
    } else {
        if (m_nCurTab == m_nPrevTab) {
            return;
        }
        // A refused tab leaves both indexes on the tab whose page stays shown.
        if (m_nCurTab < 0 || m_nCurTab >= m_tabFlags.GetSize() || (m_tabFlags[m_nCurTab] & 1)) {
            MessageBeep(0);
            m_nCurTab = m_nPrevTab;
            return;
        }
        const BOOL bAllowed = OnTabChanging(m_nCurTab, GetCaption(m_nCurTab));
        if (!StillThere(hWnd, this)) {
            return;
        }
        if (!bAllowed) {
            m_nCurTab = m_nPrevTab;
            return;
        }
        m_bChanging = TRUE;
        if (!m_bSharedPage && m_pPageSet != nullptr) {
            TabPageSetSelect(m_pPageSet, m_nCurTab);
            if (!StillThere(hWnd, this)) {
                return;
            }
        }
    }

    // The common tail.
    // Where no row moved and both tabs lie next to the page, that row alone changed.
    const BOOL bOneRow = RotateRows() == 0 && InFirstRow(m_nCurTab) && InFirstRow(m_nPrevTab);
    const RECT rcRepaint =
        bOneRow ? TabFirstRowRepaintRect(m_rcPage, m_nRows, m_nTextHeight, m_bVertical,
                                         m_bSharedPage)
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
