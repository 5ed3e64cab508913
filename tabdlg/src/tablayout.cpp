/*
 * Turns tab counts, widths and a page rectangle into rows, cell positions and repaint areas with
 * integer arithmetic, keeping no state between calls. TabBreakRows fills rowStart, and
 * TabRotateRows reorders it in place so that the row holding a given tab comes first.
 * TabFindShortRow then reads an entry's index as that row's distance from the page, so it depends
 * on the current order of the array.
 */
#include "tablayout.h"

#include <algorithm>

void TabBreakRows(int nTabs, int nTabWidth, int nGap, int nAvail, int nMaxPerRow,
                  CWordArray& rowStart, int& nTabsPerRow, int& nRows) {
    rowStart.SetSize(0, -1);
    nRows = 1;
    nTabsPerRow = 0;
    int nSpan = nGap / 2;
    int nInRow = 0;
    BOOL bBroken = FALSE;
    rowStart.SetAtGrow(rowStart.GetSize(), 0);
    for (int j = 0; j < nTabs; ++j) {
        ++nInRow;
        // The trailing gap counts too: with width 50, gap 4 and nAvail 120, two tabs reach 110 and
        // a third would reach 164, so five tabs start rows at 0, 2 and 4.
        if (nTabWidth + nGap + nSpan > nAvail || nMaxPerRow < nInRow) {
            nInRow = 1;
            bBroken = TRUE;
            rowStart.SetAtGrow(rowStart.GetSize(), static_cast<WORD>(j));
            ++nRows;
            nSpan = nGap / 2;
        }
        nSpan += nTabWidth + nGap;
        if (!bBroken) {
            ++nTabsPerRow;
        }
    }
    // A break at tab 0 has stored 0 twice and counted an extra row, so the array is rebuilt. Zero
    // tabs skip this and keep one row with nTabsPerRow 0.
    if (nTabs > 0 && nTabsPerRow == 0) {
        // Not even the first tab fits: one tab a row.
        rowStart.SetSize(0, -1);
        for (int j = 0; j < nTabs; ++j) {
            rowStart.SetAtGrow(j, static_cast<WORD>(j));
        }
        nTabsPerRow = 1;
        nRows = nTabs;
    }
}

int TabCommonWidth(int nTabsPerRow, int nGap, int nAvail) {
    if (nTabsPerRow <= 0) {
        return 0;
    }
    // Two tabs with gap 4 in 120 give 116 / 2 - 1 = 57. TabBreakRows also counts the outer gaps
    // and would put tabs of that width one to a row.
    return ((1 - nTabsPerRow) * nGap + nAvail) / nTabsPerRow - 1;
}

int TabRotateRows(CWordArray& rowStart, int nRows, int nTabsPerRow, int nTab) {
    const int nHeld = nRows < rowStart.GetSize() ? nRows : rowStart.GetSize();
    for (int r = 0; r < nHeld; ++r) {
        const int nFirst = rowStart[r];
        // With starts 0, 2, 4 and two tabs a row, tab 3 matches r = 1 and the array becomes 2, 4,
        // 0.
        if (nFirst <= nTab && nTab < nFirst + nTabsPerRow) {
            // As r times taking the first row off and appending it.
            WORD* pRows = rowStart.GetData();
            std::rotate(pRows, pRows + r, pRows + rowStart.GetSize());
            return r;
        }
    }
    return 0;
}

RECT TabRepaintRect(const RECT& rcPage, int nRows, int nTextHeight, BOOL bVertical,
                    BOOL bSharedPage) {
    const int nDepth = nRows * (-nTextHeight - 6);
    RECT rc;
    if (!bVertical) {
        rc.left = rcPage.left - 8;
        rc.top = rcPage.top + nDepth;
        rc.right = 3000;
        rc.bottom = rcPage.bottom + 8;
    } else {
        rc.left = nDepth;
        rc.top = 0;
        rc.right = rcPage.right + 8;
        rc.bottom = 3000;
    }
    if (bSharedPage) {
        rc.bottom = rcPage.top + 6;
    }
    return rc;
}

RECT TabFirstRowRepaintRect(const RECT& rcPage, int nRows, int nTextHeight, BOOL bVertical,
                            BOOL bSharedPage) {
    RECT rc = TabRepaintRect(rcPage, nRows, nTextHeight, bVertical, bSharedPage);
    const int nEdge = rcPage.top - (nTextHeight + 6) - 3;
    // Bound by reference so that the clamp changes rc itself. With page top 60 and text height 16
    // the edge is 35: three horizontal rows start at -6 and are cut to 35, while a single row
    // starts at 38 and stays.
    int& nOuter = bVertical ? rc.left : rc.top;
    if (nOuter < nEdge) {
        nOuter = nEdge;
    }
    return rc;
}

int TabRowAcross(const TabStripMetrics& m, int k) {
    return m.rcPage.top - k * (m.nRowDepth + 6) - m.cyText - 3;
}

int TabRowCount(const TabStripMetrics& m, int nFirst) {
    if (m.nTabsPerRow < 1 || nFirst >= m.nTabs) {
        return 0;
    }
    return m.nTabs - nFirst < m.nTabsPerRow ? m.nTabs - nFirst : m.nTabsPerRow;
}

TabCell TabPlaceCell(const TabStripMetrics& m, int k, int pos, int j) {
    const int W = m.nTabWidth;
    const int G = m.nGap;
    const int N = m.nTabsPerRow;
    const int S = m.nRowShift;
    const int g = G / 2;
    const int L = m.rcPage.left;
    TabCell cell;
    cell.nStart = L + g + k * S + (pos - 1) * (W + G);
    cell.nNext = cell.nStart + W + G;
    cell.nAcross = TabRowAcross(m, k);
    cell.nTextAlong = cell.nStart + m.nBitmapRoom + (W - m.nBitmapRoom) / 2;
    cell.rcHit = TabHitRect(m, k, pos);
    cell.bRowFull = pos == N;
    cell.bLastShort = j == m.nTabs - 1 && pos != N;
    cell.nEnd = cell.nNext;
    if (m.bVertical && cell.bRowFull) {
        // TabOutlineLines takes half a gap off the end it is given, so the g added here cancels
        // out.
        cell.nEnd = L + (m.rcPage.bottom - m.rcPage.top) + (k + 1) * S + g - 5;
    }
    cell.nRowEnd = m.rcPage.right + k * S;
    return cell;
}

RECT TabTitleRect(const RECT& rcHit, BOOL bVertical) {
    if (bVertical) {
        return RECT{rcHit.left - 4, rcHit.top + 3, rcHit.right + 3, rcHit.bottom - 3};
    }
    return RECT{rcHit.left + 3, rcHit.top - 4, rcHit.right - 3, rcHit.bottom + 3};
}

// The last short row that is not the farthest from the page gives the line's
// row and place; its start is where position N begins in the first row after
// the first short row that reaches position N - 1.
BOOL TabFindShortRow(const TabStripMetrics& m, const CWordArray& rowStart, TabShortRow& shortRow) {
    const int N = m.nTabsPerRow;
    const int nHeld = m.nRows < rowStart.GetSize() ? m.nRows : rowStart.GetSize();
    BOOL bShort = FALSE;
    BOOL bStart = FALSE;
    for (int k = 0; k < nHeld; ++k) {
        const int nCount = TabRowCount(m, rowStart[k]);
        // Tested before bShort is updated, so a short row cannot supply its own start. N >= 2
        // keeps position N - 1 at 1 or more.
        if (bShort && !bStart && N >= 2 && nCount >= N - 1) {
            shortRow.nStartAlong = TabPlaceCell(m, k, N - 1, rowStart[k] + N - 2).nNext;
            bStart = TRUE;
        }
        // For five tabs in the order 2, 4, 0, row 1 is short and row 2 supplies the start; in the
        // order 0, 2, 4 the short row is farthest and the result is FALSE. shortRow may be partly
        // written on FALSE.
        if (k < m.nRows - 1 && nCount != N) {
            bShort = TRUE;
            shortRow.nRow = k;
            shortRow.nBaseAcross = TabRowAcross(m, k + 1) + m.cyText + 3;
        }
    }
    return bShort && bStart;
}
