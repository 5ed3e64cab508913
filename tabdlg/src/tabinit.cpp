// Dialog start, layout and shutdown: OnInitDialog turns the dialog laid out in
// its template into a tab dialog; OnDestroy undoes its registrations.
//
// Positions computed here are taken from the top-left corner of the dialog's
// window rectangle, less the caption height, and handed to MoveWindow, which
// takes client coordinates; so every control also moves by the frame's
// thickness. m_rcPage is computed the same way.
//
// Sections:
//   1. Fonts
//   2. Moving the template's controls
//   3. OnInitDialog
//   4. OnDestroy
#include "tabdlg.h"

#include "tablayout.h"
#include "tabtitle.h"

// ---------------------------------------------------------------------------
// 1. Fonts
// ---------------------------------------------------------------------------

namespace {

CFont* const kDefaultFont = TAB_DEFAULT_FONT;

// A font owned by a new CFont, or null when it cannot be made.
CFont* NewFont(const LOGFONT& lf) {
    HFONT hFont = CreateFontIndirect(&lf);
    if (!hFont) {
        return nullptr;
    }
    auto* pFont = new CFont;
    pFont->Attach(hFont);
    return pFont;
}

// The turned face of the vertical style's captions.
void TurnFont(LOGFONT& lf) {
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpy(lf.lfFaceName, "Arial");
}

} // namespace

// Makes the fonts asked for with TAB_DEFAULT_FONT from the dialog's own font,
// or from the system font when the dialog has none. A font that cannot be
// made is left null: the DC's default font then serves.
void CTabDialog::MakeFonts() {
    LOGFONT lfBase;
    HFONT hDlgFont(static_cast<WORD>(SendMessage(WM_GETFONT)));
    BOOL bBase = hDlgFont && ::GetObject(hDlgFont, sizeof(LOGFONT), &lfBase);
    if (!bBase) {
        bBase = ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(LOGFONT), &lfBase);
    }
    LOGFONT lf = lfBase;
    if (m_pTabFont == kDefaultFont) {
        m_pTabFont = nullptr;
        if (bBase) {
            if (m_bVertical) {
                TurnFont(lf);
            }
            lf.lfWeight = FW_NORMAL;
            m_pTabFont = NewFont(lf);
            m_bOwnTabFont = m_pTabFont != nullptr;
        }
    }
    if (m_pPageFont == kDefaultFont) {
        m_pPageFont = nullptr;
        if (bBase) {
            lf = lfBase; // never turned
            lf.lfWeight = FW_NORMAL;
            m_pPageFont = NewFont(lf);
            m_bOwnPageFont = m_pPageFont != nullptr;
        }
    }
    if (m_pSelFont == kDefaultFont) {
        m_pSelFont = nullptr;
        if (bBase) {
            if (m_bVertical) {
                TurnFont(lf);
            }
            lf.lfWeight = FW_BOLD;
            m_pSelFont = NewFont(lf);
            m_bOwnSelFont = m_pSelFont != nullptr;
        }
    }
}

void CTabDialog::PublishPageFont() {
    g_hPageFont = m_pPageFont != nullptr ? HFONT(m_pPageFont->GetSafeHandle()) : nullptr;
}

// A running dialog handed new tabs: the new fonts are made, every built page
// control gets the new page font (or the dialog's, as the builder gives),
// the rows are laid out again for the new tabs at the capacity the dialog was
// sized for, the current tab's page and row come forward, and all is repainted.
void CTabDialog::Restart() {
    MakeFonts();
    PublishPageFont();
    HFONT hFont = g_hPageFont;
    if (!hFont) {
        hFont = HFONT(static_cast<WORD>(SendMessage(WM_GETFONT)));
    }
    if (m_pPageSet != nullptr) {
        for (int i = 0; i < m_pPageSet->nPages; ++i) {
            const TabPage FAR& page = m_pPageSet->lpPages[i];
            for (WORD n = 0; page.lphwndControls != nullptr && n < page.nItems; ++n) {
                ::SendMessage(page.lphwndControls[n], WM_SETFONT, static_cast<WPARAM>(hFont), TRUE);
            }
        }
    }
    const int nPerRow = m_nTabsPerRow > 0 ? m_nTabsPerRow : 1;
    m_rowStart.SetSize(0, -1);
    for (int j = 0; j == 0 || j < GetTabCount(); j += nPerRow) {
        m_rowStart.SetAtGrow(m_rowStart.GetSize(), static_cast<WORD>(j));
    }
    m_nRows = m_rowStart.GetSize();
    if (m_pPageSet != nullptr) {
        TabPageSetSelect(m_pPageSet, m_bSharedPage ? 0 : m_nCurTab);
    }
    RotateRows();
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// 2. Moving the template's controls
// ---------------------------------------------------------------------------

namespace {

struct TabShiftInfo {
    CTabDialog* pDialog;
    int nShift; // the depth of the tab area
    HWND hWndDialog;
};

// Moves a direct child of the dialog out of the tab area: down in the
// horizontal style, right in the vertical style.
BOOL CALLBACK TabShiftChildProc(HWND hWnd, LPARAM lParam) {
    const auto* pInfo = reinterpret_cast<const TabShiftInfo*>(lParam);
    if (GetParent(hWnd) != pInfo->hWndDialog) {
        return TRUE;
    }
    RECT p;
    RECT q;
    GetWindowRect(hWnd, &p);
    GetWindowRect(pInfo->hWndDialog, &q);
    const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    p.left -= q.left;
    p.right -= q.left;
    p.top -= q.top + cyCaption;
    p.bottom -= q.top + cyCaption;
    if (pInfo->pDialog->m_bVertical) {
        p.left += pInfo->nShift;
        p.right += pInfo->nShift;
    } else {
        p.top += pInfo->nShift;
        p.bottom += pInfo->nShift;
    }
    MoveWindow(hWnd, p.left, p.top, p.right - p.left, p.bottom - p.top, TRUE);
    return TRUE;
}

} // namespace

int CTabDialog::RotateRows() {
    return TabRotateRows(m_rowStart, m_nRows, m_nTabsPerRow, m_nCurTab);
}

// ---------------------------------------------------------------------------
// 3. OnInitDialog
// ---------------------------------------------------------------------------

BOOL CTabDialog::OnInitDialog() {
    // A. Registration and start values.
    g_tabDialogMap[static_cast<WORD>(m_hWnd)] = this;
    m_rowStart.SetSize(0, 20);
    m_nTabWidth = 0;
    m_nPrevTab = -1;
    m_nRows = 1;
    if (!ExecuteDlgInit(m_lpDialogTemplate)) {
        return FALSE;
    }

    // B. Fonts.
    MakeFonts();
    PublishPageFont();

    // C. Focus title window and placeholder.
    const RECT rcTitle = {20, 20, 70, 40};
    m_pTitleWnd = new CTabTitleWnd(this, rcTitle);
    if (!m_pTitleWnd->m_hWnd) {
        delete m_pTitleWnd; // no window: it cannot delete itself
        m_pTitleWnd = nullptr;
    }
    CWnd* pPlaceholder = GetDlgItem(m_nPlaceholderID);
    if (pPlaceholder != nullptr) {
        pPlaceholder->ShowWindow(SW_HIDE);
        if (m_pTitleWnd != nullptr) {
            pPlaceholder->SetWindowPos(m_pTitleWnd, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
    }

    // D. Measuring font and page area.
    m_pFont = PickFont(m_pSelFont);
    m_rcPage = RECT{0, 0, 0, 0};
    if (pPlaceholder != nullptr) {
        pPlaceholder->GetWindowRect(&m_rcPage);
    }
    const int nAvail =
        m_bVertical ? m_rcPage.bottom - m_rcPage.top : m_rcPage.right - m_rcPage.left;
    RECT d;
    GetWindowRect(&d);
    const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
    m_rcPage.left -= d.left;
    m_rcPage.right -= d.left;
    m_rcPage.top -= d.top + cyCaption;
    m_rcPage.bottom -= d.top + cyCaption;

    // E. Measuring.
    CClientDC dc(this);
    CFont* pOldFont = m_pFont != nullptr ? dc.SelectObject(m_pFont) : nullptr;
    const CSize sizeY = dc.GetTextExtent("y", 1);
    m_nGap = sizeY.cx;
    m_nTextHeight = sizeY.cy;
    const int nTabs = GetTabCount();
    for (int n = 0; n < nTabs; ++n) {
        if (const CString* pCaption = GetCaption(n)) {
            const CSize size = dc.GetTextExtent(*pCaption, pCaption->GetLength());
            if (size.cx > m_nTabWidth) {
                m_nTabWidth = size.cx;
            }
        }
    }
    if (m_pTabBitmaps != nullptr) {
        // All bitmaps are of one size: the second one's (or the only one's) serves.
        const int nBitmaps = m_pTabBitmaps->GetSize();
        BITMAP bm;
        const int nMeasured = nBitmaps > 1 ? 1 : 0;
        if (nBitmaps > 0 &&
            ::GetObject(HBITMAP(m_pTabBitmaps->GetAt(nMeasured)), sizeof(BITMAP), &bm)) {
            m_cxBitmap = bm.bmWidth;
            m_cyBitmap = bm.bmHeight;
            m_nTabWidth += m_cxBitmap + 5;
        }
    }

    // F, G. Rows and the common tab width.
    TabBreakRows(nTabs, m_nTabWidth, m_nGap, nAvail, m_nMaxPerRow, m_rowStart, m_nTabsPerRow,
                 m_nRows);
    m_nTabWidth = TabCommonWidth(m_nTabsPerRow, m_nGap, nAvail);
    if (pOldFont != nullptr) {
        dc.SelectObject(pOldFont);
    }

    // H. Enlarging the dialog by the tab area.
    const int T = (m_nTextHeight + 6) * m_nRows + 6;
    const int R = (m_nRows - 1) * m_nRowShift;
    if (m_bVertical) {
        d.right += T;
        d.bottom += R;
    } else {
        d.bottom += T;
        d.left -= R; // widens to the left for the row stagger
    }
    if (d.left < 0) {
        d.right += -d.left;
        d.left = 0;
    }
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    if (d.bottom > cyScreen) {
        const int nExcess = d.bottom - cyScreen;
        d.top -= nExcess;
        d.bottom -= nExcess;
    }
    MoveWindow(d.left, d.top, d.right - d.left, d.bottom - d.top, TRUE);

    // I. Moving the template's controls (and the title window) out of the tab area.
    TabShiftInfo info = {this, T, m_hWnd};
    EnumChildWindows(m_hWnd, TabShiftChildProc, reinterpret_cast<LPARAM>(&info));
    ShowWindow(SW_SHOWNORMAL);
    m_rcPage.top += T;
    m_rcPage.bottom += T;

    // J. Pages, all built now and hidden; then the starting one is shown.
    m_pPageSet =
        TabPageSetCreate(static_cast<WORD>(-1), m_hWnd, static_cast<WORD>(m_nPlaceholderID));
    if (m_pPageSet != nullptr) {
        const int nNames = m_pPageNames != nullptr ? m_pPageNames->GetSize() : 0;
        for (int j = 0; j < nNames; ++j) {
            const auto* pName = static_cast<const CString*>(m_pPageNames->GetAt(j));
            if (pName == nullptr) {
                continue;
            }
            if (m_bSharedPage && j > 0) {
                break;
            }
            TabPage page = {};
            page.hInstance = AfxGetInstanceHandle();
            page.lpszTemplate = *pName;
            page.nPageID = static_cast<SHORT>(j);
            page.wFlags = TPF_DISCARDABLE | TPF_CREATENOW;
            TabPageSetAdd(m_pPageSet, &page);
        }
        TabPageSetSelect(m_pPageSet, m_bSharedPage ? 0 : m_nCurTab);
    }
    if (pPlaceholder != nullptr) {
        pPlaceholder->ShowWindow(SW_HIDE);
    }

    // K. Finishing: the starting row next to the page, the focus, the first notification.
    RotateRows();
    if (m_pTitleWnd != nullptr) {
        m_pTitleWnd->SetFocus();
    }
    if (CString* pCaption = GetCaption(m_nCurTab)) {
        OnTabActivated(m_nCurTab, pCaption);
    }
    if (!UpdateData(FALSE)) {
        ::EndDialog(m_hWnd, IDABORT);
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// 4. OnDestroy
// ---------------------------------------------------------------------------

void CTabDialog::OnDestroy() {
    g_tabDialogMap.RemoveKey(static_cast<WORD>(m_hWnd));
    if (m_pPageSet != nullptr) {
        TabPageSetDestroy(m_pPageSet);
    }
    m_pPageSet = nullptr;
    // The title window goes with the dialog's other children and deletes itself.
    m_pTitleWnd = nullptr;
    CDialog::OnDestroy();
}
