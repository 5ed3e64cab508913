// The tab dialog object: construction, configuration, the single-tab
// operations, OK and Cancel, and the library-wide dialog map.
//
// Sections:
//   1. Library-wide objects
//   2. Construction and destruction
//   3. SetTabInfo
//   4. Single tabs
//   5. OK, Cancel and the notifications
#include "tabdlg.h"

#include <new>

#include "tabtitle.h"

// ---------------------------------------------------------------------------
// 1. Library-wide objects
// ---------------------------------------------------------------------------

// Both live in this file so that their order is fixed: the map is made first
// and goes last, after the title class name.
CMapWordToPtr g_tabDialogMap(10);
CString g_strTitleClass;

CString* TabNewString(LPCSTR lpszText) {
    try {
        return new CString(lpszText);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A click goes straight to SelectTab, with the mouse key flags and the point.
BEGIN_MESSAGE_MAP(CTabDialog, CDialog)
ON_WM_PAINT()
ON_WM_DESTROY()
AFX_WM_ENTRY(WM_LBUTTONDOWN, AfxSig_vwp, void(UINT, CPoint), SelectTab)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// 2. Construction and destruction
// ---------------------------------------------------------------------------

CTabDialog::CTabDialog(UINT nIDTemplate, CWnd* pParentWnd, int nStartTab, BOOL bSharedPage,
                       BOOL bSquareTabs, BOOL bVertical)
    : CDialog(nIDTemplate, pParentWnd) {
    InitFields();
    m_nCurTab = nStartTab;
    m_bSharedPage = bSharedPage;
    m_bSquareTabs = bSquareTabs;
    m_bVertical = bVertical;
}

CTabDialog::CTabDialog(int nStartTab, BOOL bSharedPage, BOOL bSquareTabs, BOOL bVertical) {
    InitFields();
    m_nCurTab = nStartTab;
    m_bSharedPage = bSharedPage;
    m_bSquareTabs = bSquareTabs;
    m_bVertical = bVertical;
}

// Start values; the layout fields are zero until OnInitDialog computes them,
// so that a dialog whose start stopped early still paints and selects nothing.
void CTabDialog::InitFields() {
    m_pTabTitles = nullptr;
    m_pPageNames = nullptr;
    m_pTabBitmaps = nullptr;
    m_pTabColors = nullptr;
    m_nPrevTab = -1;
    m_bChanging = FALSE;
    m_bTitleFocus = FALSE;
    m_rcPage = RECT{0, 0, 0, 0};
    m_nTabWidth = 0;
    m_nGap = 0;
    m_nTabsPerRow = 0;
    m_nRows = 0;
    m_nTextHeight = 0;
    m_pPageSet = nullptr;
    m_nPlaceholderID = 0;
    m_nRowShift = 8;
    m_cxBitmap = 0;
    m_cyBitmap = 0;
    m_pFont = nullptr;
    m_pTabFont = nullptr;
    m_pSelFont = nullptr;
    m_pPageFont = nullptr;
    m_bOwnTabFont = FALSE;
    m_bOwnSelFont = FALSE;
    m_bOwnPageFont = FALSE;
    m_crSelText = 0;
    m_pTitleWnd = nullptr;
    m_nSelRowY = 0;
    m_nMaxPerRow = 0;
}

CTabDialog::~CTabDialog() {
    FreeTabInfo();
    SizeTabRects(0);
    FreeOwnFonts();
}

void CTabDialog::SizeTabRects(int nRects) {
    const int nHeld = m_tabRects.GetSize();
    for (int i = nRects; i < nHeld; ++i) {
        delete static_cast<RECT*>(m_tabRects[i]);
    }
    m_tabRects.SetSize(nRects, -1);
    for (int i = nHeld; i < nRects; ++i) {
        m_tabRects[i] = new RECT{0, 0, 0, 0};
    }
    m_rectTabIndex.SetSize(nRects, -1);
}

namespace {

void DeleteString(CPtrArray* pList, int n) {
    if (pList != nullptr && n < pList->GetSize()) {
        delete static_cast<CString*>(pList->GetAt(n));
    }
}

} // namespace

// Deletes the caption and page-name lists with their strings, caption n
// before page name n; entries past either list's end are simply not there.
void CTabDialog::FreeTabInfo() {
    const int nTitles = m_pTabTitles != nullptr ? m_pTabTitles->GetSize() : 0;
    const int nNames = m_pPageNames != nullptr ? m_pPageNames->GetSize() : 0;
    for (int n = 0; n < nTitles || n < nNames; ++n) {
        DeleteString(m_pTabTitles, n);
        DeleteString(m_pPageNames, n);
    }
    delete m_pTabTitles;
    delete m_pPageNames;
    m_pTabTitles = nullptr;
    m_pPageNames = nullptr;
}

namespace {

// The page font may still be the one the page builder hands out; the builder
// must not outlive its font.
void DeletePageFont(CFont* pFont) {
    if (pFont != nullptr) {
        if (g_hPageFont == HFONT(pFont->GetSafeHandle())) {
            g_hPageFont = nullptr;
        }
        delete pFont;
    }
}

} // namespace

// Deletes the fonts the dialog made.
void CTabDialog::FreeOwnFonts() {
    if (m_bOwnTabFont && m_pTabFont != nullptr) {
        delete m_pTabFont;
    }
    if (m_bOwnSelFont && m_pSelFont != nullptr) {
        delete m_pSelFont;
    }
    if (m_bOwnPageFont) {
        DeletePageFont(m_pPageFont);
    }
    m_bOwnTabFont = m_bOwnSelFont = m_bOwnPageFont = FALSE;
}

// ---------------------------------------------------------------------------
// 3. SetTabInfo
// ---------------------------------------------------------------------------

void CTabDialog::SetTabInfo(CPtrArray* pTitles, CPtrArray* pPageNames, UINT nPlaceholderID,
                            int nInitialTab, CWordArray* pBitmaps, CDWordArray* pColors,
                            CFont* pTabFont, CFont* pSelFont, CFont* pPageFont, COLORREF crSelText,
                            int nMaxPerRow) {
    // A second call starts afresh: what the first one handed over is freed,
    // unless the same lists come again.
    if (m_pTabTitles == pTitles) {
        m_pTabTitles = nullptr;
    }
    if (m_pPageNames == pPageNames) {
        m_pPageNames = nullptr;
    }
    FreeTabInfo();
    // The page controls of a running dialog hold the page font: it goes only
    // once they have the new one.
    CFont* pOldPageFont = m_bOwnPageFont ? m_pPageFont : nullptr;
    m_bOwnPageFont = FALSE;
    FreeOwnFonts();
    m_tabFlags.SetSize(0, -1);

    m_nMaxPerRow = nMaxPerRow;
    m_nRowShift = 8;
    m_pTabTitles = pTitles;
    m_pPageNames = pPageNames;
    m_pTabBitmaps = pBitmaps;
    m_pTabColors = pColors;
    m_nPlaceholderID = nPlaceholderID;
    // -1 asks for the first tab; so does any other negative value.
    m_nCurTab = nInitialTab < 0 ? 0 : nInitialTab;
    if (m_nCurTab >= GetTabCount()) {
        m_nCurTab = GetTabCount() - 1;
    }
    m_pTabFont = pTabFont;
    m_pSelFont = pSelFont;
    m_pPageFont = pPageFont;
    m_crSelText = crSelText;
    for (int n = 0; n < GetTabCount(); ++n) {
        m_tabFlags.SetAtGrow(m_tabFlags.GetSize(), 0);
    }
    if (m_hWnd && m_rowStart.GetSize() > 0) {
        Restart();
    }
    DeletePageFont(pOldPageFont);
}

// ---------------------------------------------------------------------------
// 4. Single tabs
// ---------------------------------------------------------------------------

int CTabDialog::GetTabCount() const {
    return m_pTabTitles != nullptr ? m_pTabTitles->GetSize() : 0;
}

CString* CTabDialog::GetCaption(int nTab) const {
    if (nTab < 0 || nTab >= GetTabCount()) {
        return nullptr;
    }
    return static_cast<CString*>(m_pTabTitles->GetAt(nTab));
}

CFont* CTabDialog::PickFont(CFont* pWhenBoth) const {
    if (m_pTabFont != nullptr && m_pSelFont != nullptr) {
        return pWhenBoth;
    }
    HFONT hFont(static_cast<WORD>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
    return hFont ? CFont::FromHandle(hFont) : nullptr;
}

int CTabDialog::GetBitmapRoom() const {
    return m_pTabBitmaps != nullptr && m_cxBitmap > 0 ? m_cxBitmap + 5 : 0;
}

void CTabDialog::SetTabCaption(int nTab, LPCSTR lpszCaption) {
    if (CString* pCaption = GetCaption(nTab)) {
        *pCaption = lpszCaption;
        InvalidateTab(nTab);
    }
}

CString CTabDialog::GetTabCaption(int nTab) {
    const CString* pCaption = GetCaption(nTab);
    return pCaption != nullptr ? *pCaption : CString();
}

void CTabDialog::DisableTab(int nTab) {
    if (nTab >= 0 && nTab < m_tabFlags.GetSize()) {
        m_tabFlags[nTab] |= 1;
        InvalidateTab(nTab);
    }
}

void CTabDialog::EnableTab(int nTab) {
    if (nTab >= 0 && nTab < m_tabFlags.GetSize()) {
        m_tabFlags[nTab] = 0;
        InvalidateTab(nTab);
    }
}

void CTabDialog::InvalidateTab(int nTab) {
    for (int p = 0; p < m_rectTabIndex.GetSize() && p < m_tabRects.GetSize(); ++p) {
        if (m_rectTabIndex[p] == nTab) {
            ::InvalidateRect(m_hWnd, static_cast<RECT*>(m_tabRects[p]), TRUE);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// 5. OK, Cancel and the notifications
// ---------------------------------------------------------------------------

void CTabDialog::OnOK() {
    if (CString* pCaption = GetCaption(m_nCurTab)) {
        OnTabDeactivated(m_nCurTab, pCaption);
    }
    CDialog::OnOK();
}

void CTabDialog::OnCancel() {
    CDialog::OnCancel();
}

void CTabDialog::OnTabActivated(int /*nTab*/, CString* /*pCaption*/) {}

void CTabDialog::OnTabDeactivated(int /*nTab*/, CString* /*pCaption*/) {}

BOOL CTabDialog::OnTabChanging(int /*nTab*/, CString* /*pCaption*/) {
    return TRUE;
}
