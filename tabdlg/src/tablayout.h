// The arithmetic of the tab strip's layout: breaking the tabs into rows, the
// common tab width, the row rotation and the repaint rectangle of a change.
// All values are pixels in the dialog's client coordinates.
#pragma once

#include <windows.h>
#include <afxcoll.h>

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
// keep their cyclic order. No row holds nTab: nothing changes.
void TabRotateRows(CWordArray& rowStart, int nRows, int nTabsPerRow, int nTab);

// The area a change of tab repaints: the rows and the page, or with a shared
// page the rows and the page's top edge only.
RECT TabRepaintRect(const RECT& rcPage, int nRows, int nTextHeight, BOOL bVertical,
                    BOOL bSharedPage);
