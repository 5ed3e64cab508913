// The lines of the tab strip as data: one tab's outline, shading, joint with
// the page and row-end lines, and the page frame with the pages behind.
//
// Geometry is given on two axes: along, the direction in which the tabs of a
// row follow each other, and across, from the tabs toward the page. A point
// (along a, across c) is drawn at (x, y) = (a, c) in the horizontal style and
// (c, a) in the vertical style. Every line is a MoveTo to its first point and
// a LineTo to each further point, so its last point is not painted.
#pragma once

#include <vector>

#include <windows.h>

enum class TabPen : BYTE { Black, White, Grey };

// One polyline, in along/across coordinates.
struct TabLine {
    TabPen pen;
    std::vector<POINT> points;
};
using TabLineList = std::vector<TabLine>;

// The lines of one tab, in drawing order. The inputs are those of DrawTab;
// bVertical and rcPage are the dialog's m_bVertical and m_rcPage.
TabLineList TabOutlineLines(int cyText, int nEnd, int nStart, int nAcross, int nGap, BOOL bCurrent,
                            BOOL bLastShort, int nRowEnd, int nPageStart, int nRow, BOOL bRowFull,
                            int nRowShift, BOOL bSquare, BOOL bVertical, const RECT& rcPage);

// A row that holds fewer tabs than a row can, and is not the farthest from the
// page: the base line of the row behind it is drawn from where that row's
// last position begins to the end of its page.
struct TabShortRow {
    int nRow;        // its row position
    int nStartAlong; // where position N of the row behind begins
    int nBaseAcross; // the base line of the row behind it
};

// The page frame and the edges of the pages behind the further rows, in
// drawing order. pShort is null when no short row needs its line. With pKeep
// (along/across), the pages behind that lie wholly outside it are left out:
// a paint lists only what its clip box can show.
TabLineList TabPageFrameLines(const RECT& rcPage, BOOL bVertical, int nTextHeight, int nRows,
                              int nRowShift, int nGap, const TabShortRow* pShort,
                              const RECT* pKeep = nullptr);
