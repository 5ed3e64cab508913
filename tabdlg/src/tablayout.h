// The arithmetic of the tab strip's layout: breaking the tabs into rows, the
// common tab width, the row rotation, the place of every tab on the strip and
// the repaint rectangle of a change. All values are pixels in the dialog's
// client coordinates.
#pragma once

#include <windows.h>
#include <afxcoll.h>

#include "tablines.h"

// Breaks nTabs tabs, each nTabWidth wide with nGap between tabs and half a gap
// at the start of a row, into rows of at most nMaxPerRow within nAvail.
// rowStart receives the first tab of every row (it is emptied first);
// nTabsPerRow the tabs of the first row; nRows the number of rows.
// When not even the first tab fits, every tab gets a row of its own.
void TabBreakRows(int nTabs, int nTabWidth, int nGap, int nAvail, int nMaxPerRow,
                  CWordArray& rowStart, int& nTabsPerRow, int& nRows);

// The width that makes nTabsPerRow tabs with a gap between neighbours fill nAvail.
int TabCommonWidth(int nTabsPerRow, int nGap, int nAvail);

// Rotates rowStart so that the row holding nTab comes to position 0; the rows
// keep their cyclic order. Gives the positions every row moved by: 0 when
// the row was there already or no row holds nTab.
int TabRotateRows(CWordArray& rowStart, int nRows, int nTabsPerRow, int nTab);

// The area a change of tab repaints: the rows and the page, or with a shared
// page the rows and the page's top edge only.
RECT TabRepaintRect(const RECT& rcPage, int nRows, int nTextHeight, BOOL bVertical,
                    BOOL bSharedPage);

// The same area for a change that moved no row, from one tab of the row next
// to the page to another: it ends one row out from the page (with the three
// pixels the first paint adds to a row), since no other row changes.
RECT TabFirstRowRepaintRect(const RECT& rcPage, int nRows, int nTextHeight, BOOL bVertical,
                            BOOL bSharedPage);

// What the strip's places are computed from, as a paint sees them.
struct TabStripMetrics {
    RECT rcPage;     // the page area: L, T, R, B
    int nTabWidth;   // W
    int nGap;        // G
    int nTabsPerRow; // N
    int nRowShift;   // S
    int nRowDepth;   // H: the depth of a caption row
    int cyText;      // cy: the height of a caption
    int nBitmapRoom; // J: room kept along every tab for its bitmap
    int nTabs;
    int nRows; // as the dialog counts them: the frame draws a page behind each
    BOOL bVertical;
};

// One tab as the strip places it, on the along and across axes of tablines.h
// except rcHit, which is in (x, y). nEnd is the end handed to DrawTab: the
// next tab's start, or in the vertical style for the last tab of a full row
// the end of the page's length.
struct TabCell {
    int nStart;      // along: where the tab begins
    int nNext;       // along: where the next tab of the row begins
    int nEnd;        // along: the end handed to DrawTab
    int nTextAlong;  // along: the centre of the caption
    int nAcross;     // across: the caption tops of the tab's row
    RECT rcHit;      // the whole cell, without DrawTab's clamp
    BOOL bRowFull;   // the tab fills the last position of its row
    BOOL bLastShort; // the tab is the last one and its row is not full
    int nRowEnd;     // along: the end of the tab's row and of the page behind it
};

// Across position of the caption tops of the row at position k.
int TabRowAcross(const TabStripMetrics& m, int k);

// How many tabs the row at position k holds when it begins with tab nFirst.
int TabRowCount(const TabStripMetrics& m, int nFirst);

// The hit rectangle of the 1-based position pos of the row at position k, in
// (x, y): along from half a gap before the tab to half a gap past its width,
// across the caption row. Inline: a paint places every tab with it.
inline RECT TabHitRect(const TabStripMetrics& m, int k, int pos) {
    const int g = m.nGap / 2;
    const int a0 = m.rcPage.left + k * m.nRowShift + (pos - 1) * (m.nTabWidth + m.nGap);
    const int a1 = a0 + 2 * g + m.nTabWidth;
    const int c0 = m.rcPage.top - k * (m.nRowDepth + 6) - m.cyText - 3;
    const int c1 = c0 + m.cyText + 3;
    return m.bVertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

// Tab j at the 1-based position pos of the row at position k.
TabCell TabPlaceCell(const TabStripMetrics& m, int k, int pos, int j);

// The focus title window's rectangle over a tab's hit rectangle.
RECT TabTitleRect(const RECT& rcHit, BOOL bVertical);

// The short row whose row behind gets a base line from the page frame, with
// that line's start and place; FALSE when no such line is drawn.
BOOL TabFindShortRow(const TabStripMetrics& m, const CWordArray& rowStart, TabShortRow& shortRow);
