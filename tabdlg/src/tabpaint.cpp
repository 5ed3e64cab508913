// Painting the tab strip: every row of tabs with its captions, one hit
// rectangle per tab, the focus title window moved over the current caption,
// the page frame and the edges of the pages behind the further rows.
//
// Rows are drawn from position 0 (next to the page) outward; row k lies
// k * (H + 6) further from the page and k * S further along. The caption tops
// of row k are at Y(k) = T - k * (H + 6) - cy - 3, its base line at Y(k) + cy + 3.
//
// A paint costs what it can show: rows and pages behind that lie outside the
// DC's clip box are not drawn, though every tab gets its hit rectangle.
#include "tabdlg.h"

#include "tabdraw.h"
#include "tablayout.h"
#include "tabtitle.h"

void CTabDialog::OnPaint() {
    CPaintDC dc(this);
    PaintTabs(&dc);
}

namespace {

// The stretch across that row k's drawing can touch: the tabs' tops 5 above
// the captions, the joint and row-end lines 2 below the base line, the
// bitmaps (all of one size) 1 below the caption tops; one pixel spare.
BOOL RowMeets(const RECT& rcKeep, int nAcross, int cy, int cyBitmap) {
    const int c0 = nAcross - 6;
    const int c1 = nAcross + (cy + 6 > cyBitmap + 2 ? cy + 6 : cyBitmap + 2);
    return c0 < rcKeep.bottom && c1 > rcKeep.top;
}

} // namespace

void CTabDialog::PaintTabs(CDC* pDC) {
    if (m_rowStart.GetSize() == 0) {
        return; // the start stopped before the layout: nothing to draw
    }
    CPen penGrey(PS_SOLID, 1, RGB(140, 140, 140));

    m_pFont = PickFont(m_pTabFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_CENTER | TA_TOP);
    // Tabs with no colour of their own get this one, never the one before them.
    const COLORREF crNormal = pDC->GetTextColor();
    CFont* pOldFont = m_pFont != nullptr ? pDC->SelectObject(m_pFont) : nullptr;

    // Every caption is measured in the font selected here: the current tab's
    // font is taken back after it. A text extent is as high as its font, so
    // this one height serves every caption.
    const int cy = pDC->GetTextExtent("y", 1).cy;
    m_nTextHeight = cy + 3;
    if (m_pTabBitmaps != nullptr && m_nTextHeight < m_cyBitmap) {
        m_nTextHeight = m_cyBitmap + 3;
    }
    CGdiObject* pOldPen = pDC->SelectStockObject(BLACK_PEN);

    const TabStripMetrics m = {m_rcPage,      m_nTabWidth,   m_nGap,     m_nTabsPerRow,
                               m_nRowShift,   m_nTextHeight, cy,         GetBitmapRoom(),
                               GetTabCount(), m_nRows,       m_bVertical};
    // What this paint can change, on the along and across axes: rows and
    // pages behind outside it are placed but not drawn.
    RECT rcClip = {0, 0, 0, 0};
    pDC->GetClipBox(&rcClip);
    const RECT rcKeep =
        m_bVertical ? RECT{rcClip.top, rcClip.left, rcClip.bottom, rcClip.right} : rcClip;

    const int nRows = m_nRows < m_rowStart.GetSize() ? m_nRows : m_rowStart.GetSize();
    int nCells = 0;
    for (int k = 0; k < nRows; ++k) {
        nCells += TabRowCount(m, m_rowStart[k]);
    }
    SizeTabRects(nCells);
    void** ppRects = m_tabRects.GetData();
    WORD* pIndex = m_rectTabIndex.GetData();
    int p = 0;
    for (int k = 0; k < nRows; ++k) {
        const int nFirst = m_rowStart[k];
        const int nCount = TabRowCount(m, nFirst);
        const BOOL bDrawn = RowMeets(rcKeep, TabRowAcross(m, k), cy, m_cyBitmap);
        if (!bDrawn && !(nFirst <= m_nCurTab && m_nCurTab < nFirst + nCount)) {
            // Out of sight: only its hit rectangles.
            for (int pos = 1; pos <= nCount; ++pos, ++p) {
                *static_cast<RECT*>(ppRects[p]) = TabHitRect(m, k, pos);
                pIndex[p] = static_cast<WORD>(nFirst + pos - 1);
            }
            continue;
        }
        for (int pos = 1; pos <= nCount; ++pos, ++p) {
            const int j = nFirst + pos - 1;
            const TabCell cell = TabPlaceCell(m, k, pos, j);
            *static_cast<RECT*>(ppRects[p]) = cell.rcHit;
            pIndex[p] = static_cast<WORD>(j);
            if (bDrawn) {
                DrawCaption(pDC, cell, j, crNormal);
            }
            if (j == m_nCurTab) {
                m_nSelRowY = cell.nAcross;
                const RECT rcTitle = TabTitleRect(cell.rcHit, m_bVertical);
                const CString* pCaption = GetCaption(j);
                m_strTitle = pCaption != nullptr ? *pCaption : CString();
                if (m_pTitleWnd != nullptr) {
                    m_pTitleWnd->MoveWindow(rcTitle.left, rcTitle.top, rcTitle.right - rcTitle.left,
                                            rcTitle.bottom - rcTitle.top, TRUE);
                }
            }
            if (bDrawn) {
                HBITMAP hBitmap = nullptr;
                if (m_pTabBitmaps != nullptr && j < m_pTabBitmaps->GetSize()) {
                    hBitmap = HBITMAP(m_pTabBitmaps->GetAt(j));
                }
                DrawTab(pDC, cy, cell.nEnd, cell.nStart, cell.nAcross, m_nGap, &penGrey,
                        j == m_nCurTab, cell.bLastShort, cell.nRowEnd, m_rcPage.left, k,
                        cell.bRowFull, m_nRowShift, hBitmap, m_bSquareTabs, this);
            }
        }
    }

    pDC->SelectStockObject(BLACK_PEN);
    TabShortRow shortRow = {0, 0, 0};
    const BOOL bShortRow = TabFindShortRow(m, m_rowStart, shortRow);
    TabDrawLines(pDC,
                 TabPageFrameLines(m_rcPage, m_bVertical, m_nTextHeight, m_nRows, m_nRowShift,
                                   m_nGap, bShortRow ? &shortRow : nullptr, &rcKeep),
                 &penGrey, m_bVertical);

    pDC->SelectObject(pOldPen);
    if (pOldFont != nullptr) {
        pDC->SelectObject(pOldFont);
    }
}

// One tab's caption, in its colour and font; the DC's font is as before afterwards.
void CTabDialog::DrawCaption(CDC* pDC, const TabCell& cell, int j, COLORREF crNormal) {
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
    if (m_bVertical) {
        pDC->TextOut(cell.nAcross, cell.nTextAlong, caption, caption.GetLength());
    } else {
        pDC->TextOut(cell.nTextAlong, cell.nAcross, caption, caption.GetLength());
    }
    if (bCurrent) {
        if (m_pSelFont != nullptr) {
            pDC->SelectObject(m_pTabFont != nullptr ? m_pTabFont : pBeforeSel);
        }
        if (m_crSelText != 0) {
            pDC->SetTextColor(crBeforeSel);
        }
    }
}
