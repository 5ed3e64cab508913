// Painting the tab strip: every row of tabs with its captions, one hit
// rectangle per tab, the focus title window moved over the current caption,
// the page frame and the edges of the pages behind the further rows.
//
// Rows are drawn from position 0 (next to the page) outward; row k lies
// k * (H + 6) further from the page and k * S further along. The caption tops
// of row k are at Y(k) = T - k * (H + 6) - cy - 3, its base line at Y(k) + cy + 3.
#include "tabdlg.h"

#include "tabdraw.h"
#include "tabtitle.h"

void CTabDialog::OnPaint() {
    CPaintDC dc(this);
    PaintTabs(&dc);
}

void CTabDialog::PaintTabs(CDC* pDC) {
    if (m_rowStart.GetSize() == 0) {
        return; // the start stopped before the layout: nothing to draw
    }
    CPen penGrey(PS_SOLID, 1, RGB(140, 140, 140));

    if (m_pTabFont != nullptr && m_pSelFont != nullptr) {
        m_pFont = m_pTabFont;
    } else {
        HFONT hFont(static_cast<WORD>(SendMessage(WM_GETFONT)));
        m_pFont = hFont ? CFont::FromHandle(hFont) : nullptr;
    }
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    // Tabs with no colour of their own get this one, never the one before them.
    const COLORREF crNormal = pDC->GetTextColor();
    CFont* pOldFont = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;

    int cy = pDC->GetTextExtent("y", 1).cy;
    m_nTextHeight = cy + 3;
    if (m_pTabBitmaps != nullptr && m_nTextHeight < m_cyBitmap) {
        m_nTextHeight = m_cyBitmap + 3;
    }
    for (int i = 0; i < m_tabRects.GetSize(); ++i) {
        delete static_cast<RECT*>(m_tabRects[i]);
    }
    m_tabRects.SetSize(0, -1);
    m_rectTabIndex.SetSize(0, -1);
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);

    const int L = m_rcPage.left;
    const int T = m_rcPage.top;
    const int R = m_rcPage.right;
    const int B = m_rcPage.bottom;
    const int W = m_nTabWidth;
    const int G = m_nGap;
    const int N = m_nTabsPerRow;
    const int S = m_nRowShift;
    const int g = G / 2;
    const int H = m_nTextHeight;
    const int J = GetBitmapRoom();
    const int nTabs = GetTabCount();
    const int nRows = m_nRows < m_rowStart.GetSize() ? m_nRows : m_rowStart.GetSize();

    BOOL bShortRow = FALSE;
    TabShortRow shortRow = {0, 0, 0};
    int Ys = 0;
    BOOL bHaveE = FALSE;

    for (int k = 0; k < nRows; ++k) {
        const int Y = T - k * (H + 6) - cy - 3;
        int x = L + g + k * S;
        int pos = 1;
        const int nFirst = m_rowStart[k];
        for (int j = nFirst; N >= 1 && j < nTabs && j < nFirst + N; ++j, ++pos) {
            const BOOL bCurrent = j == m_nCurTab;
            CFont* pBeforeSel = nullptr;
            COLORREF crBeforeSel = 0;
            if (bCurrent) {
                if (m_pSelFont != nullptr) {
                    pBeforeSel = pDC->SelectObject(m_pSelFont);
                }
                if (m_crSelText != 0) {
                    crBeforeSel = pDC->SetTextColor(m_crSelText);
                } else {
                    pDC->SetTextColor(crNormal);
                }
            } else if (m_pTabColors != nullptr && j < m_pTabColors->GetSize()) {
                pDC->SetTextColor(m_pTabColors->GetAt(j));
            } else {
                pDC->SetTextColor(crNormal);
            }
            if (j < m_tabFlags.GetSize() && (m_tabFlags[j] & 1)) {
                pDC->SetTextColor(RGB(80, 80, 80)); // disabled, current or not
            }

            const CString* pCaption = GetCaption(j);
            const CString caption = pCaption != nullptr ? *pCaption : CString();
            const int nTextAlong = x + J + (W - J) / 2;
            if (m_bVertical) {
                pDC->TextOut(Y, nTextAlong, caption, caption.GetLength());
            } else {
                pDC->TextOut(nTextAlong, Y, caption, caption.GetLength());
            }

            // The hit rectangle spans the whole cell, without DrawTab's clamp.
            auto* pHit = new RECT;
            if (m_bVertical) {
                *pHit = RECT{Y, x - g, Y + cy + 3, x + g + W};
            } else {
                *pHit = RECT{x - g, Y, x + g + W, Y + cy + 3};
            }
            m_tabRects.SetAtGrow(m_tabRects.GetSize(), pHit);
            m_rectTabIndex.SetAtGrow(m_rectTabIndex.GetSize(), static_cast<WORD>(j));

            if (bCurrent) {
                if (m_pSelFont != nullptr) {
                    pDC->SelectObject(m_pTabFont != nullptr ? m_pTabFont : pBeforeSel);
                }
                if (m_crSelText != 0) {
                    pDC->SetTextColor(crBeforeSel);
                }
                m_nSelRowY = Y;
                RECT rcTitle;
                if (m_bVertical) {
                    rcTitle =
                        RECT{pHit->left - 4, pHit->top + 3, pHit->right + 3, pHit->bottom - 3};
                } else {
                    rcTitle =
                        RECT{pHit->left + 3, pHit->top - 4, pHit->right - 3, pHit->bottom + 3};
                }
                m_strTitle = caption;
                if (m_pTitleWnd != nullptr) {
                    m_pTitleWnd->MoveWindow(rcTitle.left, rcTitle.top, rcTitle.right - rcTitle.left,
                                            rcTitle.bottom - rcTitle.top, TRUE);
                }
            }

            cy = pDC->GetTextExtent(caption, caption.GetLength()).cy;
            const int x0 = x;
            x += W + G;
            const BOOL bLastShort = j == nTabs - 1 && pos != N;
            const BOOL bRowFull = pos == N;
            if (bShortRow && !bHaveE && pos == N - 1) {
                shortRow.nStartAlong = x; // where position N of this row begins
                bHaveE = TRUE;
            }
            if (m_bVertical && bRowFull) {
                x = L + (B - T) + (k + 1) * S + g - 5;
            }
            HBITMAP hBitmap = nullptr;
            if (m_pTabBitmaps != nullptr && j < m_pTabBitmaps->GetSize()) {
                hBitmap = HBITMAP(m_pTabBitmaps->GetAt(j));
            }
            DrawTab(pDC, cy, x, x0, Y, m_nGap, &penGrey, bCurrent, bLastShort, R + k * S, L, k,
                    bRowFull, S, hBitmap, m_bSquareTabs, this);
        }
        if (k < m_nRows - 1 && pos - 1 != N) {
            bShortRow = TRUE;
            shortRow.nRow = k;
            Ys = T - (k + 1) * (H + 6) - cy - 3;
        }
    }

    pDC->SelectStockObject(BLACK_PEN);
    shortRow.nBaseAcross = Ys + cy + 3;
    TabDrawLines(pDC,
                 TabPageFrameLines(m_rcPage, m_bVertical, H, m_nRows, S, G,
                                   bShortRow && bHaveE ? &shortRow : nullptr),
                 &penGrey, m_bVertical);

    pDC->SelectObject(pOldPen);
    if (pOldFont != nullptr) {
        pDC->SelectObject(pOldFont);
    }
}
