// The lines of one tab and of the page frame.
//
// Sections:
//   1. One tab
//   2. The page frame
#include "tablines.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// 1. One tab
// ---------------------------------------------------------------------------

TabLineList TabOutlineLines(int cyText, int nEnd, int nStart, int nAcross, int nGap, BOOL bCurrent,
                            BOOL bLastShort, int nRowEnd, int nPageStart, int nRow, BOOL bRowFull,
                            int nRowShift, BOOL bSquare, BOOL bVertical, const RECT& rcPage) {
    const int g = nGap / 2;
    const int a0 = nStart - g;
    const int a1 = std::min(nEnd - g, nRowEnd); // no tab reaches past its row's end
    const int c0 = nAcross;
    const int cb = nAcross + cyText + 3; // the row's base line
    const int d = bSquare ? 0 : 5;
    const int d1 = bSquare ? 0 : 4;
    const int d2 = bSquare ? 0 : 3;
    const int e = bCurrent ? 1 : 0;
    const int F = bVertical ? rcPage.left + (rcPage.bottom - rcPage.top) + 2 : nRowEnd;
    const int F1 = bVertical ? F : nRowEnd - 1;

    TabLineList lines;
    // Outline: far side up, top corner, top edge, near corner, near side down.
    lines.push_back({TabPen::Black,
                     {{a1, cb}, {a1, c0}, {a1 - d, c0 - 5}, {a0 + d, c0 - 5}, {a0, c0}, {a0, cb}}});
    // Shadow inside the far side.
    lines.push_back({TabPen::Grey, {{a1 - 1, cb - 1 + e}, {a1 - 1, c0}, {a1 - 1 - d, c0 - 5}}});
    if (bCurrent) {
        lines.push_back({TabPen::Grey, {{a1 - 2, cb + 1}, {a1 - 2, c0}, {a1 - 2 - d, c0 - 5}}});
    }
    if (bLastShort && nRow != 0) {
        // Top corner of the page behind a short last row.
        lines.push_back({TabPen::Black, {{nRowEnd - nRowShift - 4, cb + 1}, {nRowEnd, cb + 1}}});
        lines.push_back({TabPen::White, {{nRowEnd - nRowShift - 3, cb + 2}, {nRowEnd, cb + 2}}});
    } else if (bRowFull && !bVertical) {
        // Base line from the last tab of a full row to the row's end.
        lines.push_back({TabPen::Black, {{a1, cb}, {nRowEnd + 1, cb}}});
        lines.push_back({TabPen::White, {{a1, cb + 1}, {nRowEnd, cb + 1}}});
    }
    // Highlight under the top edge and inside the near side.
    lines.push_back(
        {TabPen::White,
         {{a1 - 2 - d1, c0 - 4}, {a0 + 1 + d1, c0 - 4}, {a0 + 1, c0}, {a0 + 1, cb + e}}});
    if (bCurrent) {
        lines.push_back(
            {TabPen::White,
             {{a1 - 3 - d2, c0 - 3}, {a0 + 2 + d2, c0 - 3}, {a0 + 2, c0}, {a0 + 2, cb + 1}}});
        // The page's edge on both sides of the current tab, which stays open into the page.
        lines.push_back({TabPen::Black, {{a0, cb}, {nPageStart - 1, cb}}});
        lines.push_back({TabPen::Black, {{a1, cb}, {F, cb}}});
        lines.push_back({TabPen::White, {{a0, cb + 1}, {nPageStart + 1, cb + 1}}});
        lines.push_back({TabPen::White, {{a1, cb + 1}, {F, cb + 1}}});
        lines.push_back({TabPen::White, {{a0, cb + 2}, {nPageStart + 1, cb + 2}}});
        lines.push_back({TabPen::White, {{a1, cb + 2}, {F1, cb + 2}}});
    }
    return lines;
}

// ---------------------------------------------------------------------------
// 2. The page frame
// ---------------------------------------------------------------------------

namespace {

// The box with corners (a0, c0) and (a1, c1), both painted, meets pKeep (or
// there is no pKeep).
BOOL Meets(const RECT* pKeep, int a0, int c0, int a1, int c1) {
    return pKeep == nullptr ||
           (std::min(a0, a1) < pKeep->right && std::max(a0, a1) >= pKeep->left &&
            std::min(c0, c1) < pKeep->bottom && std::max(c0, c1) >= pKeep->top);
}

} // namespace

TabLineList TabPageFrameLines(const RECT& rcPage, BOOL bVertical, int nTextHeight, int nRows,
                              int nRowShift, int nGap, const TabShortRow* pShort,
                              const RECT* pKeep) {
    const int H = nTextHeight;
    const int S = nRowShift;
    const int g = nGap / 2;
    const int A0 = rcPage.left;
    const int C0 = rcPage.top;
    const int A1 = bVertical ? rcPage.right - 6 * H - 48 : rcPage.right;
    const int C1 = bVertical ? rcPage.top + (rcPage.right - rcPage.left) : rcPage.bottom;

    TabLineList lines;
    // The page's start, far and end edges; the edge toward the tabs is the current tab's.
    lines.push_back({TabPen::Black, {{A0, C0}, {A0, C1}, {A1, C1}, {A1, C0}}});
    // End and far edges of the page behind each further row.
    for (int r = 1; r < nRows; ++r) {
        if (!Meets(pKeep, A1 + (r - 1) * S, C0 - r * (H + 6) + 1, A1 + r * S, C1 - r * S)) {
            continue;
        }
        lines.push_back({TabPen::Black,
                         {{A1 + r * S, C0 - r * (H + 6) + 1},
                          {A1 + r * S, C1 - r * S},
                          {A1 + (r - 1) * S, C1 - r * S}}});
    }
    // Two-pixel highlight inside the start edge.
    lines.push_back({TabPen::White, {{A0 + 1, C0 + 1}, {A0 + 1, C1}}});
    lines.push_back({TabPen::White, {{A0 + 2, C0 + 1}, {A0 + 2, C1 - 1}}});
    // Two-pixel shadow inside the far and end edges.
    lines.push_back({TabPen::Grey, {{A0 + 1, C1 - 1}, {A1 - 1, C1 - 1}, {A1 - 1, C0}}});
    lines.push_back({TabPen::Grey, {{A0 + 2, C1 - 2}, {A1 - 2, C1 - 2}, {A1 - 2, C0 + 1}}});
    // Shadow inside each page behind.
    for (int r = 1; r < nRows; ++r) {
        if (!Meets(pKeep, A1 + (r - 1) * S, C0 - r * (H + 6) + 1, A1 + r * S, C1 - r * S)) {
            continue;
        }
        lines.push_back({TabPen::Grey,
                         {{A1 + r * S - 1, C0 - r * (H + 6) + 1},
                          {A1 + r * S - 1, C1 - r * S - 1},
                          {A1 + (r - 1) * S, C1 - r * S - 1}}});
    }
    if (pShort != nullptr) {
        // Base line of the row behind the short row, to the end of its page.
        const int Cs = pShort->nBaseAcross;
        const int nEnd = A1 + (pShort->nRow + 1) * S;
        lines.push_back({TabPen::Black, {{pShort->nStartAlong - g, Cs}, {nEnd, Cs}}});
        lines.push_back({TabPen::White, {{pShort->nStartAlong - g, Cs + 1}, {nEnd - 1, Cs + 1}}});
    }
    return lines;
}
