#include "tabtitle.h"

BEGIN_MESSAGE_MAP(CTabTitleWnd, CWnd)
ON_WM_PAINT()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTabTitleWnd::CTabTitleWnd(CTabDialog* pTabDlg, const RECT& rc) : m_pTabDlg(pTabDlg) {
    Create(g_strTitleClass, "TITLE", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, pTabDlg, 0, nullptr);
    m_bHasFocus = FALSE;
}

CTabTitleWnd::~CTabTitleWnd() = default;

void CTabTitleWnd::PostNcDestroy() {
    delete this;
}

void CTabTitleWnd::OnSetFocus(CWnd* /*pOldWnd*/) {
    m_bHasFocus = TRUE;
    m_pTabDlg->m_bTitleFocus = TRUE;
    InvalidateRect(nullptr, TRUE);
}

void CTabTitleWnd::OnKillFocus(CWnd* /*pNewWnd*/) {
    m_bHasFocus = FALSE;
    m_pTabDlg->m_bTitleFocus = FALSE;
    InvalidateRect(nullptr, TRUE);
}

// A click on the caption only takes the focus; it never reaches the dialog.
void CTabTitleWnd::OnLButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
    SetFocus();
}

void CTabTitleWnd::OnPaint() {
    const CTabDialog* pDlg = m_pTabDlg;
    const CString strTitle = pDlg->m_strTitle;
    const int J = pDlg->GetBitmapRoom();

    POINT p = {0, pDlg->m_nSelRowY};
    ::ClientToScreen(pDlg->m_hWnd, &p);
    ::ScreenToClient(m_hWnd, &p);

    CFont* pFont = pDlg->PickFont(pDlg->m_pTabFont);

    RECT rc;
    GetClientRect(&rc);
    if (pDlg->m_bVertical) {
        rc.top -= J;
    } else {
        rc.left -= J;
    }

    CBrush brGrey; // deleted after painting ends
    CPaintDC dc(this);
    CFont* pOldFont = pFont != nullptr ? dc.SelectObject(pFont) : nullptr;
    const CSize size = dc.GetTextExtent(strTitle, strTitle.GetLength());
    const int nGap = pDlg->m_nGap;

    // Centred on the caption beside the bitmap; nGap + 1 beyond the text each side.
    RECT f;
    if (pDlg->m_bVertical) {
        const int m = (rc.bottom - rc.top) / 2;
        f.top = m - nGap - size.cx / 2 - 1;
        f.bottom = m + nGap + size.cx / 2 + 1;
        f.left = 3;
        f.right = size.cy + 7;
    } else {
        const int m = (rc.right - rc.left) / 2;
        f.left = m - nGap - size.cx / 2 - 1;
        f.right = m + nGap + size.cx / 2 + 1;
        f.top = p.y - 1;
        f.bottom = p.y + size.cy + 3;
    }

    if (m_bHasFocus) {
        // The dotted frame inverts what lies under it, and this window erases
        // nothing: the dialog's background goes under it first, so that a
        // repaint over an earlier frame shows the same frame.
        const HBRUSH hGround{static_cast<WORD>(
            ::SendMessage(pDlg->m_hWnd, WM_CTLCOLOR, static_cast<WPARAM>(dc.m_hDC.value()),
                          MAKELPARAM(pDlg->m_hWnd.value(), CTLCOLOR_DLG)))};
        if (hGround) {
            ::FrameRect(dc.m_hDC, &f, hGround);
        }
        dc.DrawFocusRect(&f);
    } else {
        brGrey.CreateSolidBrush(RGB(192, 192, 192));
        dc.FrameRect(&f, &brGrey);
    }
    if (pOldFont != nullptr) {
        dc.SelectObject(pOldFont);
    }
}
