#include "tablayout.h"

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
    return ((1 - nTabsPerRow) * nGap + nAvail) / nTabsPerRow - 1;
}

void TabRotateRows(CWordArray& rowStart, int nRows, int nTabsPerRow, int nTab) {
    const int nHeld = nRows < rowStart.GetSize() ? nRows : rowStart.GetSize();
    for (int r = 0; r < nHeld; ++r) {
        const int nFirst = rowStart[r];
        if (nFirst <= nTab && nTab < nFirst + nTabsPerRow) {
            for (int i = 0; i < r; ++i) {
                const WORD v = rowStart[0];
                rowStart.RemoveAt(0, 1);
                rowStart.SetAtGrow(rowStart.GetSize(), v);
            }
            return;
        }
    }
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
