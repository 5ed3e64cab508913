// Drawing: lines with pens, rectangles, ellipses, arcs, polygons, pixels, flood
// fills, fills, frames, the focus rectangle, PatBlt and the region painters.
//
// Sections:
//   Pens             plotting with a pen: styles, ROP2, wide pens
//   Lines            MoveTo, LineTo, Polyline, LineDDA
//   Shapes           Rectangle, Ellipse, RoundRect, Arc, Pie, Chord, Polygon, PolyPolygon
//   Pixels           SetPixel, GetPixel, FloodFill, ExtFloodFill
//   Fills            FillRect, FrameRect, InvertRect, DrawFocusRect, PatBlt, regions
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <utility>

#include "internal.h"

using namespace corvane::gdi;
using namespace corvane::gdi::detail;

namespace {

// ---- Pens -------------------------------------------------------------------

// On and off runs of the styled pens, in pixels.
struct Dashes {
    std::array<int, 6> runs{};
    int count = 0;
    int length = 0;
};

Dashes dashes_of(UINT style) {
    switch (style) {
    case PS_DASH:
        return {{18, 6}, 2, 24};
    case PS_DOT:
        return {{3, 3}, 2, 6};
    case PS_DASHDOT:
        return {{9, 6, 3, 6}, 4, 24};
    case PS_DASHDOTDOT:
        return {{9, 3, 3, 3, 3, 3}, 6, 24};
    default:
        return {};
    }
}

// Wider pens are drawn this wide.
constexpr int kMaxPenWidth = 4096;

// A binary raster operation as the ternary one that uses the pattern for the pen.
std::uint8_t rop3_of_rop2(int rop2) {
    unsigned t = static_cast<unsigned>(rop2 - 1) & 0x0F;
    std::uint8_t code = 0;
    for (unsigned p = 0; p < 2; ++p) {
        for (unsigned s = 0; s < 2; ++s) {
            for (unsigned d = 0; d < 2; ++d) {
                if ((t >> (p * 2 + d)) & 1) {
                    code = static_cast<std::uint8_t>(code | (1u << (p * 4 + s * 2 + d)));
                }
            }
        }
    }
    return code;
}

// Bresenham's line from (x0, y0) towards (x1, y1) in max(|dx|, |dy|) steps, the
// end point left out. Any run of steps can be walked: the state at its first
// step is worked out in closed form.
struct LineWalk {
    LineWalk(int x0, int y0, int x1, int y1) {
        long long dx = std::llabs(static_cast<long long>(x1) - x0);
        long long dy = std::llabs(static_cast<long long>(y1) - y0);
        x_major = dx >= dy;
        major = x_major ? dx : dy;
        minor = x_major ? dy : dx;
        steps = major;
        m0 = x_major ? x0 : y0;
        n0 = x_major ? y0 : x0;
        int sx = x1 > x0 ? 1 : -1, sy = y1 > y0 ? 1 : -1;
        ms = x_major ? sx : sy;
        ns = x_major ? sy : sx;
    }
    // Calls plot(x, y, step) for the steps in [from, to).
    template <class F> void run(long long from, long long to, F plot) const {
        long long i = std::max(0LL, from), end = std::min(steps, to);
        if (i >= end) {
            return;
        }
        // Minor steps taken before step i, and the error there.
        long long num = 2 * minor * i - major, den = 2 * major;
        long long n = num >= 0 ? (num + den - 1) / den : -((-num) / den);
        long long err = 2 * minor * (i + 1) - major - 2 * major * n;
        for (; i < end; ++i) {
            long long m = m0 + ms * i, nn = n0 + ns * n;
            plot(static_cast<int>(x_major ? m : nn), static_cast<int>(x_major ? nn : m), i);
            if (err > 0) {
                ++n;
                err -= 2 * major;
            }
            err += 2 * minor;
        }
    }
    bool x_major;
    long long major, minor, steps;
    int m0, n0, ms, ns;
};

// Plots the pixels of lines in surface coordinates for one DC and pen; a wide
// pen collects squares and paints their union once, when it finishes.
class PenPlotter {
public:
    PenPlotter(Dc& dc, const PenObject& pen)
        : dc_(dc), clip_(dc), style_(pen.log.lopnStyle),
          width_(std::clamp(pen.log.lopnWidth.x, 1, kMaxPenWidth)),
          color_(device_pixel(dc, pen.log.lopnColor)), gap_color_(device_pixel(dc, dc.st.bk_color)),
          rop2_(dc.st.rop2) {
        if (width_ > 1 && style_ != PS_NULL) {
            style_ = PS_SOLID; // wide pens are always solid
        }
        dashes_ = dashes_of(style_);
    }
    ~PenPlotter() { finish(); }

    bool visible() const { return style_ != PS_NULL && !clip_.empty(); }

    // The line from (x0, y0) towards (x1, y1), the end pixel left out. Only the
    // steps whose major coordinate can reach the clip are walked, so a line of any
    // length costs no more than the clip is wide.
    void line(int x0, int y0, int x1, int y1) {
        LineWalk walk(x0, y0, x1, y1);
        if (walk.steps == 0 || style_ == PS_NULL) {
            return;
        }
        int phase = dc_.st.pen_phase;
        if (dashes_.count) {
            dc_.st.pen_phase = static_cast<int>((phase + walk.steps) % dashes_.length);
        }
        if (dashes_.count == 0 && width_ == 1 && rop2_ == R2_COPYPEN && walk.minor == 0) {
            RECT r = walk.x_major ? RECT{std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1}
                                  : RECT{x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1)};
            fill_rect(dc_, r, color_);
            return;
        }
        const RECT& b = clip_.bounds();
        long long margin = width_ / 2 + 1;
        long long lo = (walk.x_major ? b.left : b.top) - margin,
                  hi = (walk.x_major ? b.right : b.bottom) + margin;
        long long first = walk.ms > 0 ? lo - walk.m0 : walk.m0 - hi;
        long long last = walk.ms > 0 ? hi - walk.m0 : walk.m0 - lo;
        walk.run(first, last + 1, [&](int x, int y, long long i) { plot(x, y, phase + i); });
    }

    void finish() {
        count_pixels(written_);
        written_ = 0;
        if (squares_.empty()) {
            return;
        }
        Region area = Region::from_rects(squares_);
        squares_.clear();
        Paint paint;
        paint.none = false;
        paint.solid = true;
        paint.px.fill(color_);
        for (const RECT& r : area.rects()) {
            raster_rect(dc_, r, rop3_of_rop2(rop2_), &paint, nullptr);
        }
    }

private:
    // A pixel `step` pixels into the pen's dash pattern.
    void plot(int x, int y, long long step) {
        bool on = true;
        if (dashes_.count) {
            auto pos = static_cast<int>(step % dashes_.length);
            int run = 0;
            for (int i = 0, acc = 0; i < dashes_.count; ++i) {
                acc += dashes_.runs[static_cast<std::size_t>(i)];
                if (pos < acc) {
                    run = i;
                    break;
                }
            }
            on = run % 2 == 0;
            if (!on && dc_.st.bk_mode == TRANSPARENT) {
                return;
            }
        }
        if (width_ > 1) {
            int h = width_ / 2;
            squares_.push_back({x - h, y - h, x - h + width_, y - h + width_});
            return;
        }
        if (!clip_(x, y)) {
            return;
        }
        std::uint32_t& d = dc_.surface->row(y)[x];
        std::uint32_t p = on ? color_ : gap_color_;
        d = rop2_ == R2_COPYPEN ? p : apply_rop2(rop2_, p, d);
        ++written_;
    }

    Dc& dc_;
    ClipTest clip_;
    UINT style_;
    int width_;
    std::uint32_t color_;
    std::uint32_t gap_color_;
    int rop2_;
    Dashes dashes_;
    std::vector<RECT> squares_;
    std::uint64_t written_ = 0;
};

const PenObject& pen_or_black(const Dc& dc) {
    if (const PenObject* pen = pen_of(dc.st.pen)) {
        return *pen;
    }
    return *pen_of(stock_handle(BLACK_PEN));
}

// Paints `area` (surface pixels) with the DC's brush under its ROP2.
void brush_fill(Dc& dc, const RECT& area) {
    Paint paint = realise_brush(dc, brush_of(dc.st.brush));
    raster_rect(dc, area, rop3_of_rop2(dc.st.rop2), &paint, nullptr);
}

} // namespace

// ---- Lines ------------------------------------------------------------------

DWORD WINAPI MoveTo(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return 0;
    }
    POINT old = std::exchange(dc->st.position, POINT{nXPos, nYPos});
    dc->st.pen_phase = 0;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y)));
}

BOOL WINAPI MoveToEx(HDC hdc, int nXPos, int nYPos, POINT FAR* lpPoint) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    if (lpPoint) {
        *lpPoint = dc->st.position;
    }
    MoveTo(hdc, nXPos, nYPos);
    return TRUE;
}

DWORD WINAPI GetCurrentPosition(HDC hdc) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return 0;
    }
    POINT p = dc->st.position;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL WINAPI LineTo(HDC hdc, int nXEnd, int nYEnd) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    POINT from = std::exchange(dc->st.position, POINT{nXEnd, nYEnd});
    PenPlotter plotter(*dc, pen_or_black(*dc));
    if (plotter.visible()) {
        plotter.line(dc->sx(from.x), dc->sy(from.y), dc->sx(nXEnd), dc->sy(nYEnd));
    }
    return TRUE;
}

BOOL WINAPI Polyline(HDC hdc, const POINT FAR* lppt, int cPoints) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lppt || cPoints < 2) {
        return FALSE;
    }
    dc->st.pen_phase = 0;
    PenPlotter plotter(*dc, pen_or_black(*dc));
    if (plotter.visible()) {
        for (int i = 1; i < cPoints; ++i) {
            plotter.line(dc->sx(lppt[i - 1].x), dc->sy(lppt[i - 1].y), dc->sx(lppt[i].x),
                         dc->sy(lppt[i].y));
        }
    }
    return TRUE;
}

void WINAPI LineDDA(int nXStart, int nYStart, int nXEnd, int nYEnd, LINEDDAPROC lpLineFunc,
                    LPARAM lpData) {
    if (!lpLineFunc) {
        return;
    }
    LineWalk walk(nXStart, nYStart, nXEnd, nYEnd);
    walk.run(0, walk.steps, [&](int x, int y, long long) { lpLineFunc(x, y, lpData); });
}

// ---- Shapes -----------------------------------------------------------------

BOOL WINAPI Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    RECT r = surface_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    const PenObject& pen = pen_or_black(*dc);
    if (pen.log.lopnStyle == PS_NULL) {
        // Without a pen the filled area is one pixel smaller each way, as classic.
        brush_fill(*dc, RECT{r.left, r.top, r.right - 1, r.bottom - 1});
        return TRUE;
    }
    int w = std::clamp(pen.log.lopnWidth.x, 1, kMaxPenWidth);
    if (w > 1 && pen.log.lopnStyle != PS_INSIDEFRAME) {
        // A wide pen is centred on the outline.
        int out = w / 2;
        r = RECT{r.left - out, r.top - out, r.right + (w - 1 - out), r.bottom + (w - 1 - out)};
    }
    if (rect_empty(r)) {
        return TRUE;
    }
    RECT inner{r.left + w, r.top + w, r.right - w, r.bottom - w};
    if (!rect_empty(inner)) {
        brush_fill(*dc, inner);
    }
    if (w > 1) {
        Region frame(r);
        frame.subtract(Region(inner));
        Paint paint;
        paint.none = false;
        paint.solid = true;
        paint.px.fill(device_pixel(*dc, pen.log.lopnColor));
        for (const RECT& part : frame.rects()) {
            raster_rect(*dc, part, rop3_of_rop2(dc->st.rop2), &paint, nullptr);
        }
        return TRUE;
    }
    PenPlotter plotter(*dc, pen);
    if (!plotter.visible()) {
        return TRUE;
    }
    if (r.right - r.left == 1) {
        plotter.line(r.left, r.top, r.left, r.bottom);
    } else if (r.bottom - r.top == 1) {
        plotter.line(r.left, r.top, r.right, r.top);
    } else {
        plotter.line(r.left, r.top, r.right - 1, r.top);
        plotter.line(r.right - 1, r.top, r.right - 1, r.bottom - 1);
        plotter.line(r.right - 1, r.bottom - 1, r.left, r.bottom - 1);
        plotter.line(r.left, r.bottom - 1, r.left, r.top);
    }
    return TRUE;
}

std::pair<int, int> corvane::gdi::detail::round_span(const RECT& box, double a, double b, int y) {
    if (y < box.top || y >= box.bottom) {
        return {0, 0};
    }
    double yc = y + 0.5;
    double t = 0.0;
    if (yc < box.top + b) {
        t = (yc - (box.top + b)) / b;
    } else if (yc > box.bottom - b) {
        t = (yc - (box.bottom - b)) / b;
    }
    double hw = a * std::sqrt(std::max(0.0, 1.0 - t * t));
    int l = static_cast<int>(std::ceil(box.left + a - hw - 0.5));
    int r = static_cast<int>(std::floor(box.right - a + hw - 0.5)) + 1;
    return {l, std::max(l, r)};
}

namespace {

// Paints spans of one row in the pen's colour under the DC's ROP2: the
// one-pixel outlines of the curved shapes.
class InkSpans {
public:
    InkSpans(Dc& dc, const PenObject& pen) : dc_(dc), rop_(rop3_of_rop2(dc.st.rop2)) {
        paint_.none = false;
        paint_.solid = true;
        paint_.px.fill(device_pixel(dc, pen.log.lopnColor));
    }
    void operator()(int l, int r, int y) {
        if (l < r) {
            raster_rect(dc_, RECT{l, y, r, y + 1}, rop_, &paint_, nullptr);
        }
    }

private:
    Dc& dc_;
    std::uint8_t rop_;
    Paint paint_;
};

// A box with corners rounded by quarter ellipses of half-axes a and b (an
// ellipse when they are half the box): the pixels whose centres lie inside,
// the outline in the pen where a neighbour above, below or beside is outside.
void round_shape(Dc& dc, RECT box, double a, double b) {
    auto span = [&](int y) { return round_span(box, a, b, y); };
    const PenObject& pen = pen_or_black(dc);
    bool outline = pen.log.lopnStyle != PS_NULL;
    InkSpans draw_ink(dc, pen);
    // Only the rows the clip can show are worked out; each pixel is painted once.
    RECT bounds = dc.clip().bounds();
    int top = std::max(box.top, bounds.top), bottom = std::min(box.bottom, bounds.bottom);
    for (int y = top; y < bottom; ++y) {
        auto [l, r] = span(y);
        if (l >= r) {
            continue;
        }
        if (!outline) {
            brush_fill(dc, RECT{l, y, r, y + 1});
            continue;
        }
        auto [ul, ur] = span(y - 1);
        auto [dl, dr] = span(y + 1);
        int il = std::max({l + 1, ul, dl}), ir = std::min({r - 1, ur, dr});
        if (il >= ir) {
            draw_ink(l, r, y);
            continue;
        }
        draw_ink(l, il, y);
        draw_ink(ir, r, y);
        brush_fill(dc, RECT{il, y, ir, y + 1});
    }
}

} // namespace

BOOL WINAPI RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                      int nWidth, int nHeight) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    RECT box = surface_rect(*dc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    if (rect_empty(box)) {
        return TRUE;
    }
    double w = static_cast<double>(box.right) - box.left;
    double h = static_cast<double>(box.bottom) - box.top;
    double a = std::clamp(std::abs(nWidth) / 2.0, 0.0, w / 2.0);
    double b = std::clamp(std::abs(nHeight) / 2.0, 0.0, h / 2.0);
    if (a < 0.5 || b < 0.5) {
        return Rectangle(hdc, nLeftRect, nTopRect, nRightRect, nBottomRect);
    }
    round_shape(*dc, box, a, b);
    return TRUE;
}

// The corners as large as the box.
BOOL WINAPI Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect) {
    return RoundRect(hdc, nLeftRect, nTopRect, nRightRect, nBottomRect, INT_MAX, INT_MAX);
}

namespace {

enum class Curve { Arc, Chord, Pie };

constexpr double kTurn = 6.283185307179586;

// Arc, Chord and Pie: the ellipse's pixels as Ellipse has them, cut by the
// sector or the chord. Pie and Chord are outlined where a pixel of the cut shape
// has a neighbour above, below or beside outside it, and filled inside that;
// Arc draws the ellipse's own outline pixels that lie in the sector.
BOOL curve(HDC hdc, Curve kind, int left, int top, int right, int bottom, int xs, int ys, int xe,
           int ye) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    RECT box = surface_rect(*dc, left, top, right, bottom);
    if (rect_empty(box)) {
        return TRUE;
    }
    const PenObject& pen = pen_or_black(*dc);
    bool outline = pen.log.lopnStyle != PS_NULL;
    if (kind == Curve::Arc && !outline) {
        return TRUE;
    }
    double a = (static_cast<double>(box.right) - box.left) / 2.0;
    double b = (static_cast<double>(box.bottom) - box.top) / 2.0;
    double cx = box.left + a, cy = box.top + b;
    // Angles with y upward, so that they turn counter-clockwise on the screen.
    auto angle = [&](double x, double y) { return std::atan2(cy - y, x - cx); };
    double start = angle(dc->sx(xs), dc->sy(ys));
    double sweep = std::fmod(angle(dc->sx(xe), dc->sy(ye)) - start + 2 * kTurn, kTurn);
    bool whole = sweep == 0.0;
    // Where the start and end lines meet the ellipse, for the chord.
    auto on_ellipse = [&](double t) {
        double c = std::cos(t), s = std::sin(t);
        double r = 1.0 / std::sqrt((c / a) * (c / a) + (s / b) * (s / b));
        return std::pair<double, double>{cx + r * c, cy - r * s};
    };
    const std::pair<double, double> p = on_ellipse(start);
    const std::pair<double, double> q = on_ellipse(start + sweep);
    const double px = p.first, py = p.second, qx = q.first, qy = q.second;
    // Whether the pixel centre lies in the sector, or on the arc's side of the chord.
    auto in_sector = [&](double x, double y) {
        return whole || std::fmod(angle(x, y) - start + 2 * kTurn, kTurn) <= sweep;
    };
    auto keep = [&](double x, double y) {
        if (kind == Curve::Chord) {
            return whole || (qx - px) * (y - py) - (qy - py) * (x - px) >= 0;
        }
        return in_sector(x, y);
    };
    // Only the part the clip can show is worked out, one row of flags at a time
    // with the rows above and below, a column either side; each pixel is painted once.
    RECT bounds = dc->clip().bounds();
    int y0 = std::max(box.top, bounds.top), y1 = std::min(box.bottom, bounds.bottom);
    int x0 = std::max(box.left, bounds.left), x1 = std::min(box.right, bounds.right);
    if (y0 >= y1 || x0 >= x1) {
        return TRUE;
    }
    auto width = static_cast<std::size_t>(x1 - x0 + 2);
    // Flags for columns x0 - 1 .. x1: inside the ellipse (Arc) or the cut shape.
    auto flags = [&](int y, std::vector<std::uint8_t>& out) {
        out.assign(width, 0);
        auto [l, r] = round_span(box, a, b, y);
        for (int x = std::max(l, x0 - 1); x < std::min(r, x1 + 1); ++x) {
            out[static_cast<std::size_t>(x - x0 + 1)] =
                kind == Curve::Arc || keep(x + 0.5, y + 0.5);
        }
    };
    std::vector<std::uint8_t> above, here, below;
    flags(y0 - 1, above);
    flags(y0, here);
    InkSpans draw_ink(*dc, pen);
    for (int y = y0; y < y1; ++y) {
        flags(y + 1, below);
        // Runs of one kind of pixel: 0 nothing, 1 fill, 2 outline.
        int run_start = x0, run_kind = 0;
        auto flush = [&](int x) {
            if (run_kind == 1) {
                brush_fill(*dc, RECT{run_start, y, x, y + 1});
            } else if (run_kind == 2) {
                draw_ink(run_start, x, y);
            }
        };
        for (int x = x0; x <= x1; ++x) {
            int k = 0;
            if (x < x1) {
                auto i = static_cast<std::size_t>(x - x0 + 1);
                if (here[i]) {
                    bool edge = outline && (!here[i - 1] || !here[i + 1] || !above[i] || !below[i]);
                    if (kind == Curve::Arc) {
                        k = edge && in_sector(x + 0.5, y + 0.5) ? 2 : 0;
                    } else {
                        k = edge ? 2 : 1;
                    }
                }
            }
            if (k != run_kind || x == x1) {
                flush(x);
                run_start = x;
                run_kind = k;
            }
        }
        std::swap(above, here);
        std::swap(here, below);
    }
    return TRUE;
}

} // namespace

BOOL WINAPI Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc) {
    return curve(hdc, Curve::Arc, nLeftRect, nTopRect, nRightRect, nBottomRect, nXStartArc,
                 nYStartArc, nXEndArc, nYEndArc);
}

BOOL WINAPI Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc) {
    return curve(hdc, Curve::Pie, nLeftRect, nTopRect, nRightRect, nBottomRect, nXStartArc,
                 nYStartArc, nXEndArc, nYEndArc);
}

BOOL WINAPI Chord(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect,
                  int nXStartArc, int nYStartArc, int nXEndArc, int nYEndArc) {
    return curve(hdc, Curve::Chord, nLeftRect, nTopRect, nRightRect, nBottomRect, nXStartArc,
                 nYStartArc, nXEndArc, nYEndArc);
}

PolygonScan::PolygonScan(std::vector<std::vector<POINT>> rings, bool winding)
    : rings_(std::move(rings)), winding_(winding) {
    int top = 0x7FFFFFFF, bottom = -0x7FFFFFFF;
    for (const std::vector<POINT>& ring : rings_) {
        for (const POINT& p : ring) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    }
    top_ = top;
    bottom_ = std::max(top, bottom);
}

void PolygonScan::row(int y, std::vector<RECT>& out) {
    double yc = y + 0.5;
    crossings_.clear();
    for (const std::vector<POINT>& ring : rings_) {
        for (std::size_t i = 0; i < ring.size(); ++i) {
            POINT p = ring[i], q = ring[(i + 1) % ring.size()];
            if ((p.y <= yc) == (q.y <= yc)) {
                continue;
            }
            double x = p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            crossings_.push_back({x, q.y > p.y ? 1 : -1});
        }
    }
    std::sort(crossings_.begin(), crossings_.end());
    std::size_t first = out.size();
    int count = 0;
    for (std::size_t i = 0; i + 1 < crossings_.size(); ++i) {
        count += winding_ ? crossings_[i].second : 1;
        bool in = winding_ ? count != 0 : (count % 2) == 1;
        if (!in) {
            continue;
        }
        int l = static_cast<int>(std::ceil(crossings_[i].first - 0.5));
        int r = static_cast<int>(std::ceil(crossings_[i + 1].first - 0.5));
        if (l >= r) {
            continue;
        }
        // Spans of one row touch where the outline crosses itself (WINDING).
        if (out.size() > first && out.back().right >= l) {
            out.back().right = std::max(out.back().right, r);
        } else {
            out.push_back({l, y, r, y + 1});
        }
    }
}

bool corvane::gdi::detail::polygon_rings(const POINT* points, const int* counts, int n,
                                         std::vector<std::vector<POINT>>& rings) {
    rings.clear();
    if (!points || !counts || n < 1) {
        return false;
    }
    for (int k = 0; k < n; ++k) {
        if (counts[k] < 2) {
            return false;
        }
        rings.emplace_back(points, points + counts[k]);
        points += counts[k];
    }
    return true;
}

BOOL WINAPI PolyPolygon(HDC hdc, const POINT FAR* lppt, const int FAR* lpPolyCounts, int nCount) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    std::vector<std::vector<POINT>> rings;
    if (!polygon_rings(lppt, lpPolyCounts, nCount, rings)) {
        return FALSE;
    }
    for (std::vector<POINT>& ring : rings) {
        for (POINT& p : ring) {
            p = {dc->sx(p.x), dc->sy(p.y)};
        }
    }
    PolygonScan scan(std::move(rings), dc->st.poly_fill_mode == WINDING);
    RECT bounds = dc->clip().bounds();
    int top = std::max(scan.top(), bounds.top), bottom = std::min(scan.bottom(), bounds.bottom);
    std::vector<RECT> row;
    for (int y = top; y < bottom; ++y) {
        row.clear();
        scan.row(y, row);
        for (const RECT& r : row) {
            brush_fill(*dc, r);
        }
    }
    dc->st.pen_phase = 0;
    PenPlotter plotter(*dc, pen_or_black(*dc));
    if (plotter.visible()) {
        for (const std::vector<POINT>& ring : scan.rings()) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                POINT a = ring[i], b = ring[(i + 1) % ring.size()];
                plotter.line(a.x, a.y, b.x, b.y);
            }
        }
    }
    return TRUE;
}

BOOL WINAPI Polygon(HDC hdc, const POINT FAR* lppt, int cPoints) {
    return PolyPolygon(hdc, lppt, &cPoints, 1);
}

// ---- Pixels -----------------------------------------------------------------

COLORREF WINAPI SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    int x = dc->sx(nXPos), y = dc->sy(nYPos);
    if (!dc->clip().contains(x, y)) {
        return CLR_INVALID;
    }
    std::uint32_t p = device_pixel(*dc, clrref);
    dc->surface->row(y)[x] = p;
    count_pixels(1);
    return colorref_from_pixel(p);
}

COLORREF WINAPI GetPixel(HDC hdc, int nXPos, int nYPos) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return CLR_INVALID;
    }
    int x = dc->sx(nXPos), y = dc->sy(nYPos);
    if (!dc->clip().contains(x, y)) {
        return CLR_INVALID;
    }
    return colorref_from_pixel(dc->surface->row(y)[x]);
}

BOOL WINAPI ExtFloodFill(HDC hdc, int nXStart, int nYStart, COLORREF crColor, UINT fuFillType) {
    Dc* dc = dc_of(hdc);
    if (!dc || (fuFillType != FLOODFILLBORDER && fuFillType != FLOODFILLSURFACE)) {
        return FALSE;
    }
    ClipTest clip(*dc);
    int x = dc->sx(nXStart), y = dc->sy(nYStart);
    std::uint32_t key = device_pixel(*dc, crColor);
    bool surface = fuFillType == FLOODFILLSURFACE;
    const RECT& b = clip.bounds();
    auto w = static_cast<std::size_t>(b.right - b.left);
    std::vector<std::uint8_t> seen;
    // Fillable: inside the clip, of the colour (surface) or not of it (border), not yet taken.
    auto fillable = [&](int px, int py) {
        return clip(px, py) && (dc->surface->row(py)[px] == key) == surface &&
               !seen[static_cast<std::size_t>(py - b.top) * w +
                     static_cast<std::size_t>(px - b.left)];
    };
    if (!clip(x, y) || (dc->surface->row(y)[x] == key) != surface) {
        return FALSE;
    }
    seen.assign(w * static_cast<std::size_t>(b.bottom - b.top), 0);
    // Scan-line fill: each seed grows into its whole run of the row, whose rows
    // above and below give the next seeds. What is found is painted afterwards.
    std::vector<POINT> seeds{{x, y}};
    std::vector<RECT> spans;
    while (!seeds.empty()) {
        POINT p = seeds.back();
        seeds.pop_back();
        if (!fillable(p.x, p.y)) {
            continue;
        }
        int l = p.x, r = p.x + 1;
        while (fillable(l - 1, p.y)) {
            --l;
        }
        while (fillable(r, p.y)) {
            ++r;
        }
        std::uint8_t* row = seen.data() + static_cast<std::size_t>(p.y - b.top) * w;
        std::fill(row + (l - b.left), row + (r - b.left), std::uint8_t{1});
        spans.push_back({l, p.y, r, p.y + 1});
        for (int ny : {p.y - 1, p.y + 1}) {
            for (int nx = l; nx < r; ++nx) {
                if (fillable(nx, ny) && (nx == l || !fillable(nx - 1, ny))) {
                    seeds.push_back({nx, ny});
                }
            }
        }
    }
    std::sort(spans.begin(), spans.end(), [](const RECT& m, const RECT& n) {
        return m.top != n.top ? m.top < n.top : m.left < n.left;
    });
    Paint paint = realise_brush(*dc, brush_of(dc->st.brush));
    Region area = Region::from_rows(spans);
    for (const RECT& r : area.rects()) {
        raster_rect(*dc, r, 0xF0, &paint, nullptr);
    }
    return TRUE;
}

BOOL WINAPI FloodFill(HDC hdc, int nXStart, int nYStart, COLORREF crColor) {
    return ExtFloodFill(hdc, nXStart, nYStart, crColor, FLOODFILLBORDER);
}

// ---- Fills ------------------------------------------------------------------

int WINAPI FillRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Dc* dc = dc_of(hdc);
    BrushObject* brush = brush_of(hbr.value());
    if (!dc || !lprc || !brush) {
        return FALSE;
    }
    RECT r{dc->sx(lprc->left), dc->sy(lprc->top), dc->sx(lprc->right), dc->sy(lprc->bottom)};
    Paint paint = realise_brush(*dc, brush);
    raster_rect(*dc, r, 0xF0, &paint, nullptr);
    return TRUE;
}

int WINAPI FrameRect(HDC hdc, const RECT FAR* lprc, HBRUSH hbr) {
    Dc* dc = dc_of(hdc);
    BrushObject* brush = brush_of(hbr.value());
    if (!dc || !lprc || !brush) {
        return FALSE;
    }
    RECT r{dc->sx(lprc->left), dc->sy(lprc->top), dc->sx(lprc->right), dc->sy(lprc->bottom)};
    if (rect_empty(r)) {
        return TRUE;
    }
    Paint paint = realise_brush(*dc, brush);
    if (r.right - r.left <= 2 || r.bottom - r.top <= 2) { // no inside: all frame
        raster_rect(*dc, r, 0xF0, &paint, nullptr);
        return TRUE;
    }
    // The top and bottom rows, and the columns between them.
    const RECT parts[4] = {{r.left, r.top, r.right, r.top + 1},
                           {r.left, r.bottom - 1, r.right, r.bottom},
                           {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                           {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
    for (const RECT& part : parts) {
        raster_rect(*dc, part, 0xF0, &paint, nullptr);
    }
    return TRUE;
}

void WINAPI InvertRect(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lprc) {
        return;
    }
    RECT r{dc->sx(lprc->left), dc->sy(lprc->top), dc->sx(lprc->right), dc->sy(lprc->bottom)};
    raster_rect(*dc, r, 0x55, nullptr, nullptr);
}

void WINAPI DrawFocusRect(HDC hdc, const RECT FAR* lprc) {
    Dc* dc = dc_of(hdc);
    if (!dc || !lprc) {
        return;
    }
    int l = dc->dx(lprc->left), t = dc->dy(lprc->top);
    int r = dc->dx(lprc->right), b = dc->dy(lprc->bottom);
    if (r <= l || b <= t) {
        return;
    }
    ClipTest clip(*dc);
    std::uint64_t written = 0;
    // Device pixels whose coordinates add up to an even number are inverted; each
    // border pixel once, so that a second call restores what the first changed.
    auto flip = [&](int x, int y) {
        if (((x + y) & 1) != 0) {
            return;
        }
        int px = x + dc->origin.x, py = y + dc->origin.y;
        if (!clip(px, py)) {
            return;
        }
        dc->surface->row(py)[px] ^= 0xFFFFFF;
        ++written;
    };
    // Only the part of the border the clip can show is walked.
    const RECT& cb = clip.bounds();
    int x_from = std::max(l, cb.left - dc->origin.x), x_to = std::min(r, cb.right - dc->origin.x);
    int y_from = std::max(t + 1, cb.top - dc->origin.y);
    int y_to = std::min(b - 1, cb.bottom - dc->origin.y);
    for (int x = x_from; x < x_to; ++x) {
        flip(x, t);
        if (b - 1 > t) {
            flip(x, b - 1);
        }
    }
    for (int y = y_from; y < y_to; ++y) {
        flip(l, y);
        if (r - 1 > l) {
            flip(r - 1, y);
        }
    }
    count_pixels(written);
}

BOOL WINAPI PatBlt(HDC hdc, int nXLeft, int nYLeft, int nWidth, int nHeight, DWORD fdwRop) {
    Dc* dc = dc_of(hdc);
    if (!dc) {
        return FALSE;
    }
    auto rop = static_cast<std::uint8_t>(fdwRop >> 16);
    RECT r = surface_rect(*dc, nXLeft, nYLeft, static_cast<long long>(nXLeft) + nWidth,
                          static_cast<long long>(nYLeft) + nHeight);
    Paint paint = realise_brush(*dc, brush_of(dc->st.brush));
    return raster_rect(*dc, r, rop, &paint, nullptr);
}

namespace {

bool paint_region(HDC hdc, HRGN hrgn, std::uint8_t rop, const BrushObject* brush) {
    Dc* dc = dc_of(hdc);
    RegionObject* rgn = region_of(hrgn.value());
    if (!dc || !rgn) {
        return false;
    }
    Paint paint = realise_brush(*dc, brush);
    for (const RECT& r : rgn->region.rects()) {
        raster_rect(*dc, RECT{dc->sx(r.left), dc->sy(r.top), dc->sx(r.right), dc->sy(r.bottom)},
                    rop, &paint, nullptr);
    }
    return true;
}

} // namespace

BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr) {
    BrushObject* brush = brush_of(hbr.value());
    return brush && paint_region(hdc, hrgn, 0xF0, brush);
}

BOOL WINAPI PaintRgn(HDC hdc, HRGN hrgn) {
    Dc* dc = dc_of(hdc);
    return dc && paint_region(hdc, hrgn, 0xF0, brush_of(dc->st.brush));
}

BOOL WINAPI InvertRgn(HDC hdc, HRGN hrgn) {
    return paint_region(hdc, hrgn, 0x55, nullptr);
}

BOOL WINAPI FrameRgn(HDC hdc, HRGN hrgn, HBRUSH hbr, int nWidth, int nHeight) {
    Dc* dc = dc_of(hdc);
    RegionObject* rgn = region_of(hrgn.value());
    BrushObject* brush = brush_of(hbr.value());
    if (!dc || !rgn || !brush || nWidth < 0 || nHeight < 0) {
        return FALSE;
    }
    // The frame is what erosion by the frame's width and height takes away.
    // Erosion by more than the region spans leaves nothing: no need to go further.
    RECT span = rgn->region.bounds();
    nWidth = std::min(nWidth, span.right - span.left);
    nHeight = std::min(nHeight, span.bottom - span.top);
    Region inner = rgn->region;
    for (int k = 1; k <= nWidth; ++k) {
        Region left = rgn->region, right = rgn->region;
        left.offset(-k, 0);
        right.offset(k, 0);
        inner.intersect(left);
        inner.intersect(right);
    }
    Region core = inner;
    for (int k = 1; k <= nHeight; ++k) {
        Region up = inner, down = inner;
        up.offset(0, -k);
        down.offset(0, k);
        core.intersect(up);
        core.intersect(down);
    }
    Region frame = rgn->region;
    frame.subtract(core);
    Paint paint = realise_brush(*dc, brush);
    for (const RECT& r : frame.rects()) {
        raster_rect(*dc, RECT{dc->sx(r.left), dc->sy(r.top), dc->sx(r.right), dc->sy(r.bottom)},
                    0xF0, &paint, nullptr);
    }
    return TRUE;
}
