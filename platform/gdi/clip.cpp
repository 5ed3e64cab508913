// Region objects and the DC's own clip region.
#include <algorithm>
#include <climits>
#include <cmath>

#include "internal.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

int region_type(const Region& r) {
    if (r.empty()) {
        return NULLREGION;
    }
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT ordered(int l, int t, int r, int b) {
    return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Device coordinates reach no further than 16-bit values.
const RECT kWholeDevice{-32768, -32768, 32767, 32767};

HRGN new_region(Region region) {
    auto rgn = std::make_unique<RegionObject>();
    rgn->region = std::move(region);
    RegionObject* r = enter(std::move(rgn));
    return r ? HRGN{r->handle} : HRGN{};
}

// A rectangle with corners rounded by quarter ellipses of width w and height h,
// as RoundRect paints it; a square corner when either is below one pixel.
Region round_region(int left, int top, int right, int bottom, int w, int h) {
    RECT box = intersect_rect(ordered(left, top, right, bottom), kWholeDevice);
    if (rect_empty(box)) {
        return Region();
    }
    double a = std::min(std::abs(static_cast<double>(w)) / 2.0, (box.right - box.left) / 2.0);
    double b = std::min(std::abs(static_cast<double>(h)) / 2.0, (box.bottom - box.top) / 2.0);
    if (a < 0.5 || b < 0.5) {
        return Region(box);
    }
    std::vector<RECT> spans;
    for (int y = box.top; y < box.bottom; ++y) {
        auto [l, r] = round_span(box, a, b, y);
        spans.push_back({l, y, r, y + 1});
    }
    return Region::from_rows(spans);
}

} // namespace

const Region* corvane::gdi::region_of(HRGN hrgn) {
    const RegionObject* r = detail::region_of(hrgn.value());
    return r ? &r->region : nullptr;
}

HRGN WINAPI CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    return new_region(Region(ordered(nLeftRect, nTopRect, nRightRect, nBottomRect)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT FAR* lprc) {
    if (!lprc) {
        return HRGN{};
    }
    return CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

HRGN WINAPI CreateEllipticRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    return new_region(round_region(nLeftRect, nTopRect, nRightRect, nBottomRect, INT_MAX, INT_MAX));
}

HRGN WINAPI CreateEllipticRgnIndirect(const RECT FAR* lprc) {
    if (!lprc) {
        return HRGN{};
    }
    return CreateEllipticRgn(lprc->left, lprc->top, lprc->right, lprc->bottom);
}

HRGN WINAPI CreateRoundRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                               int nWidthEllipse, int nHeightEllipse) {
    return new_region(
        round_region(nLeftRect, nTopRect, nRightRect, nBottomRect, nWidthEllipse, nHeightEllipse));
}

HRGN WINAPI CreatePolyPolygonRgn(const POINT FAR* lppt, const int FAR* lpPolyCounts, int nCount,
                                 int fnPolyFillMode) {
    std::vector<std::vector<POINT>> rings;
    if ((fnPolyFillMode != ALTERNATE && fnPolyFillMode != WINDING) ||
        !polygon_rings(lppt, lpPolyCounts, nCount, rings)) {
        return HRGN{};
    }
    for (std::vector<POINT>& ring : rings) {
        for (POINT& p : ring) {
            p = {clamp_coord(p.x), clamp_coord(p.y)};
        }
    }
    PolygonScan scan(std::move(rings), fnPolyFillMode == WINDING);
    int top = std::max(scan.top(), static_cast<int>(kWholeDevice.top));
    int bottom = std::min(scan.bottom(), static_cast<int>(kWholeDevice.bottom));
    std::vector<RECT> spans;
    for (int y = top; y < bottom; ++y) {
        scan.row(y, spans);
    }
    return new_region(Region::from_rows(spans));
}

HRGN WINAPI CreatePolygonRgn(const POINT FAR* lppt, int cPoints, int fnPolyFillMode) {
    return CreatePolyPolygonRgn(lppt, &cPoints, 1, fnPolyFillMode);
}

void WINAPI SetRectRgn(HRGN hrgn, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    if (RegionObject* r = region_of(hrgn.value())) {
        r->region = Region(ordered(nLeftRect, nTopRect, nRightRect, nBottomRect));
    }
}

int WINAPI CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode) {
    RegionObject* dest = region_of(hrgnDest.value());
    RegionObject* a = region_of(hrgnSrc1.value());
    RegionObject* b = region_of(hrgnSrc2.value());
    if (!dest || !a || (fnCombineMode != RGN_COPY && !b)) {
        return ERROR;
    }
    Region result = a->region;
    switch (fnCombineMode) {
    case RGN_AND:
        result.intersect(b->region);
        break;
    case RGN_OR:
        result.unite(b->region);
        break;
    case RGN_XOR:
        result.exclusive_or(b->region);
        break;
    case RGN_DIFF:
        result.subtract(b->region);
        break;
    case RGN_COPY:
        break;
    default:
        return ERROR;
    }
    dest->region = std::move(result);
    return region_type(dest->region);
}

int WINAPI OffsetRgn(HRGN hrgn, int nXOffset, int nYOffset) {
    RegionObject* r = region_of(hrgn.value());
    if (!r) {
        return ERROR;
    }
    r->region.offset(nXOffset, nYOffset);
    return region_type(r->region);
}

int WINAPI GetRgnBox(HRGN hrgn, RECT FAR* lprc) {
    RegionObject* r = region_of(hrgn.value());
    if (!r || !lprc) {
        return ERROR;
    }
    *lprc = r->region.bounds();
    return region_type(r->region);
}

BOOL WINAPI EqualRgn(HRGN hrgnSrc1, HRGN hrgnSrc2) {
    RegionObject* a = region_of(hrgnSrc1.value());
    RegionObject* b = region_of(hrgnSrc2.value());
    return a && b && a->region == b->region;
}

BOOL WINAPI PtInRegion(HRGN hrgn, int nXPos, int nYPos) {
    RegionObject* r = region_of(hrgn.value());
    return r && r->region.contains(nXPos, nYPos);
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT FAR* lprc) {
    RegionObject* r = region_of(hrgn.value());
    return r && lprc && r->region.intersects(*lprc);
}

// ---- The DC's clip region ---------------------------------------------------

namespace {

int set_clip(Dc& dc, std::optional<Region> clip) {
    dc.st.clip = std::move(clip);
    dc.clip_changed();
    return region_type(dc.clip());
}

Region own_clip(const Dc& dc) {
    return dc.st.clip ? *dc.st.clip : Region(kWholeDevice);
}

} // namespace

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return ERROR;
    }
    if (!hrgn) {
        return set_clip(*dc, std::nullopt);
    }
    RegionObject* r = region_of(hrgn.value());
    if (!r) {
        return ERROR;
    }
    return set_clip(*dc, r->region);
}

int WINAPI IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect,
                             int nBottomRect) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return ERROR;
    }
    Region clip = own_clip(*dc);
    clip.intersect(Region(
        ordered(dc->dx(nLeftRect), dc->dy(nTopRect), dc->dx(nRightRect), dc->dy(nBottomRect))));
    return set_clip(*dc, std::move(clip));
}

int WINAPI ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return ERROR;
    }
    Region clip = own_clip(*dc);
    clip.subtract(Region(
        ordered(dc->dx(nLeftRect), dc->dy(nTopRect), dc->dx(nRightRect), dc->dy(nBottomRect))));
    return set_clip(*dc, std::move(clip));
}

int WINAPI OffsetClipRgn(HDC hdc, int nXOffset, int nYOffset) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return ERROR;
    }
    if (dc->st.clip) {
        dc->st.clip->offset(nXOffset, nYOffset);
        dc->clip_changed();
    }
    return region_type(dc->clip());
}

int WINAPI GetClipBox(HDC hdc, RECT FAR* lprc) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lprc) {
        return ERROR;
    }
    const Region& clip = dc->clip();
    RECT b = clip.bounds();
    if (!clip.empty()) {
        int ox = dc->sx(0), oy = dc->sy(0);
        b = RECT{b.left - ox, b.top - oy, b.right - ox, b.bottom - oy};
    }
    *lprc = b;
    return region_type(clip);
}

BOOL WINAPI PtVisible(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = dc_of(hdc);
    return dc && dc->clip().contains(dc->sx(nXPos), dc->sy(nYPos));
}

BOOL WINAPI RectVisible(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lprc) {
        return FALSE;
    }
    return dc->clip().intersects(
        surface_rect(*dc, lprc->left, lprc->top, lprc->right, lprc->bottom));
}
