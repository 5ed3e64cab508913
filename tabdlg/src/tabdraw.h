// Drawing one tab of the strip and the line lists of tablines.h.
#pragma once

#include "tabdlg.h"
#include "tablines.h"

// Draws the lines in order, turned by the style. Expects the black stock pen
// selected and leaves it selected.
void TabDrawLines(CDC* pDC, const TabLineList& lines, CPen* pGreyPen, BOOL bVertical);

// Draws one tab of the strip (not its caption): its lines, then the bitmap at
// the tab's near end through a memory DC made for this call.
void DrawTab(CDC* pDC, int cyText, int nEnd, int nStart, int nAcross, int nGap, CPen* pGreyPen,
             BOOL bCurrent, BOOL bLastShort, int nRowEnd, int nPageStart, int nRow, BOOL bRowFull,
             int nRowShift, HBITMAP hBitmap, BOOL bSquare, CTabDialog* pDlg);
