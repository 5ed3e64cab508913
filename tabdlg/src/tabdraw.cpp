// Drawing one tab of the strip, and line lists in general.
//
// Sections:
//   1. Drawing line lists
//   2. One tab
#include "tabdraw.h"

// ---------------------------------------------------------------------------
// 1. Drawing line lists
// ---------------------------------------------------------------------------

namespace {

// Does not report the pen it replaces; TabDrawLines gets back to the starting state by asking for
// Black again.
void SelectPen(CDC* pDC, TabPen pen, CPen* pGreyPen) {
    switch (pen) {
    case TabPen::Black:
        pDC->SelectStockObject(BLACK_PEN);
        break;
    case TabPen::White:
        pDC->SelectStockObject(WHITE_PEN);
        break;
    case TabPen::Grey:
        pDC->SelectObject(pGreyPen);
        break;
    }
}

} // namespace

void TabDrawLines(CDC* pDC, const TabLineList& lines, CPen* pGreyPen, BOOL bVertical) {
    // Taken on trust from the caller: with another pen selected, leading black lines would be
    // drawn in that pen, since no change is seen.
    TabPen current = TabPen::Black;
    for (const TabLine& line : lines) {
        if (line.pen != current) {
            SelectPen(pDC, line.pen, pGreyPen);
            current = line.pen;
        }
        for (std::size_t i = 0; i < line.points.size(); ++i) {
            const POINT& p = line.points[i];
            // The vertical style swaps the axes: a point (10, 3) is drawn at (3, 10).
            const int x = bVertical ? p.y : p.x;
            const int y = bVertical ? p.x : p.y;
            if (i == 0) {
                pDC->MoveTo(x, y);
            } else {
                pDC->LineTo(x, y);
            }
        }
    }
    // The next call again assumes black, and a grey pen left selected could not be deleted by its
    // owner.
    if (current != TabPen::Black) {
        SelectPen(pDC, TabPen::Black, pGreyPen);
    }
}

// ---------------------------------------------------------------------------
// 2. One tab
// ---------------------------------------------------------------------------

void DrawTab(CDC* pDC, int cyText, int nEnd, int nStart, int nAcross, int nGap, CPen* pGreyPen,
             BOOL bCurrent, BOOL bLastShort, int nRowEnd, int nPageStart, int nRow, BOOL bRowFull,
             int nRowShift, HBITMAP hBitmap, BOOL bSquare, CTabDialog* pDlg) {
    // The outline goes first, so the bitmap is painted over it.
    TabDrawLines(pDC,
                 TabOutlineLines(cyText, nEnd, nStart, nAcross, nGap, bCurrent, bLastShort, nRowEnd,
                                 nPageStart, nRow, bRowFull, nRowShift, bSquare, pDlg->m_bVertical,
                                 pDlg->m_rcPage),
                 pGreyPen, pDlg->m_bVertical);
    if (!hBitmap) {
        return;
    }
    // A memory DC for every bitmap on every paint; nothing is kept between calls.
    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(nullptr)) {
        return;
    }
    // FromHandle only wraps the handle, so hBitmap is not deleted here.
    CBitmap* pOldBitmap = dcMem.SelectObject(CBitmap::FromHandle(hBitmap));
    if (pOldBitmap == nullptr) {
        return;
    }
    BITMAP bm;
    if (::GetObject(hBitmap, sizeof(BITMAP), &bm)) {
        // Position along the strip, with the halved gap rounded down: nStart 40 and nGap 7 give 40
        // - 3 + 5 = 42.
        const int a = nStart - nGap / 2 + 5; // a0 + 5
        const int c = nAcross + 1;
        // The same axis swap as in TabDrawLines; the bitmap itself is copied unturned and at its
        // own size.
        const int x = pDlg->m_bVertical ? c : a;
        const int y = pDlg->m_bVertical ? a : c;
        pDC->BitBlt(x, y, bm.bmWidth, bm.bmHeight, &dcMem, 0, 0, SRCCOPY);
    }
    // A bitmap can be selected into only one DC at a time, so it is released before dcMem goes.
    dcMem.SelectObject(pOldBitmap);
}
