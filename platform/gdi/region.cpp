// Regions: sets of pixels kept as y-x bands.
//
// Canonical form: rectangles sorted by top, then left; rectangles that share a
// top share a bottom (a band); bands do not overlap; inside a band rectangles
// neither overlap nor touch; two bands that touch vertically differ in their
// rectangles. Every operation returns a region in this form, so two regions
// holding the same pixels hold the same rectangles.
#include <algorithm>

#include "corvane/gdi/surface.h"

namespace corvane::gdi {
namespace {

// A half-open run of x within one band: left is inside, right is not. Bands are worked out as
// lists of these and become rectangles in append_band.
struct Interval {
    int left;
    int right;
    bool operator==(const Interval&) const = default;
};

// Right and bottom are exclusive, so equal edges hold no pixel; inverted rectangles count as empty
// too.
bool rect_empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The intervals of the band of `rects` that covers y (canonical input), or none.
void band_at(const std::vector<RECT>& rects, std::size_t& cursor, int y,
             std::vector<Interval>& out) {
    out.clear();
    // The cursor only moves forward, so one sweep must call this with rising y. Canonical order
    // makes the bottoms rise as well, so a rectangle skipped here cannot cover a later y.
    while (cursor < rects.size() && rects[cursor].bottom <= y) {
        ++cursor;
    }
    for (std::size_t i = cursor; i < rects.size() && rects[i].top <= y; ++i) {
        if (rects[i].top <= y && y < rects[i].bottom) {
            out.push_back({rects[i].left, rects[i].right});
        }
    }
}

// Cuts the x axis at every edge of either list. Membership cannot change between neighbouring
// edges, so op is asked once per piece. Exclusive-or of [0,10) and [5,15) has edges 0, 5, 10, 15
// and keeps [0,5) and [10,15). Gaps are asked about too, so op(false, false) must be false.
template <class Op>
void combine_intervals(const std::vector<Interval>& a, const std::vector<Interval>& b, Op op,
                       std::vector<Interval>& out) {
    out.clear();
    std::vector<int> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (const Interval& i : a) {
        xs.push_back(i.left);
        xs.push_back(i.right);
    }
    for (const Interval& i : b) {
        xs.push_back(i.left);
        xs.push_back(i.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::size_t ia = 0, ib = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        int x = xs[k];
        // Both lists are sorted and disjoint, so one index into each, moving forward with x, is
        // enough.
        while (ia < a.size() && a[ia].right <= x) {
            ++ia;
        }
        while (ib < b.size() && b[ib].right <= x) {
            ++ib;
        }
        bool in_a = ia < a.size() && a[ia].left <= x;
        bool in_b = ib < b.size() && b[ib].left <= x;
        if (!op(in_a, in_b)) {
            continue;
        }
        // Joins a piece to the one it touches. The union of [0,10) and [5,15) arrives as three
        // pieces and leaves as [0,15), as canonical form requires.
        if (!out.empty() && out.back().right == x) {
            out.back().right = xs[k + 1];
        } else {
            out.push_back({x, xs[k + 1]});
        }
    }
}

// Appends one band, merging it into the previous band when they touch and match.
void append_band(std::vector<RECT>& out, std::size_t& last_band, int top, int bottom,
                 const std::vector<Interval>& intervals) {
    // An empty strip leaves last_band alone. The gap it makes keeps the bands on either side from
    // merging, since the old bottom no longer equals the new top.
    if (intervals.empty()) {
        return;
    }
    // The rectangles from last_band to the end of out are the latest band. The equal counts keep
    // the indexing below within that band.
    if (last_band < out.size() && out[last_band].bottom == top &&
        out.size() - last_band == intervals.size()) {
        bool same = true;
        for (std::size_t i = 0; i < intervals.size() && same; ++i) {
            same = out[last_band + i].left == intervals[i].left &&
                   out[last_band + i].right == intervals[i].right;
        }
        if (same) {
            for (std::size_t i = last_band; i < out.size(); ++i) {
                out[i].bottom = bottom;
            }
            return;
        }
    }
    // Taken before the pushes, so that it points at the new band's first rectangle.
    last_band = out.size();
    for (const Interval& i : intervals) {
        out.push_back({i.left, top, i.right, bottom});
    }
}

// Cuts the plane into strips at every top and bottom of either input. No rectangle starts or ends
// inside a strip, so its first row stands for all of it. Both inputs must be canonical. The result
// is built in a new vector, so callers can assign it over an input.
template <class Op>
std::vector<RECT> combine(const std::vector<RECT>& a, const std::vector<RECT>& b, Op op) {
    std::vector<int> ys;
    ys.reserve(2 * (a.size() + b.size()));
    for (const RECT& r : a) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<RECT> out;
    std::size_t last_band = 0, ca = 0, cb = 0;
    std::vector<Interval> ia, ib, band;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        band_at(a, ca, ys[k], ia);
        band_at(b, cb, ys[k], ib);
        combine_intervals(ia, ib, op, band);
        append_band(out, last_band, ys[k], ys[k + 1], band);
    }
    return out;
}

} // namespace

Region::Region(const RECT& r) {
    if (!rect_empty(r)) {
        rects_.push_back(r);
    }
}

// Accepts rectangles in any order, overlapping or empty, and therefore scans the whole list for
// each strip. {0,0,10,10} and {5,5,15,15} give three bands: [0,10) for rows 0 to 4, [0,15) for 5
// to 9 and [5,15) for 10 to 14.
Region Region::from_rects(const std::vector<RECT>& rects) {
    std::vector<int> ys;
    for (const RECT& r : rects) {
        if (rect_empty(r)) {
            continue;
        }
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region region;
    std::size_t last_band = 0;
    std::vector<Interval> raw, band;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        raw.clear();
        for (const RECT& r : rects) {
            if (!rect_empty(r) && r.top <= ys[k] && ys[k] < r.bottom) {
                raw.push_back({r.left, r.right});
            }
        }
        std::sort(raw.begin(), raw.end(),
                  [](const Interval& x, const Interval& y) { return x.left < y.left; });
        band.clear();
        for (const Interval& i : raw) {
            // Touching runs join as well as overlapping ones. The maximum matters when a run lies
            // inside the previous one: [5,10) after [0,20) must not shorten it.
            if (!band.empty() && i.left <= band.back().right) {
                band.back().right = std::max(band.back().right, i.right);
            } else {
                band.push_back(i);
            }
        }
        append_band(region.rects_, last_band, ys[k], ys[k + 1], band);
    }
    return region;
}

// Each span is taken as one row high at its top; its bottom serves only the emptiness test. Spans
// must come sorted by top, then left, because nothing is sorted here. Equal consecutive rows grow
// into one band through append_band.
Region Region::from_rows(const std::vector<RECT>& spans) {
    Region region;
    std::size_t last_band = 0;
    std::vector<Interval> band;
    for (std::size_t i = 0; i < spans.size();) {
        int top = spans[i].top;
        band.clear();
        // Takes at least the span at i, which is why the outer loop has no step of its own.
        for (; i < spans.size() && spans[i].top == top; ++i) {
            const RECT& r = spans[i];
            if (rect_empty(r)) {
                continue;
            }
            if (!band.empty() && r.left <= band.back().right) {
                band.back().right = std::max(band.back().right, r.right);
            } else {
                band.push_back({r.left, r.right});
            }
        }
        append_band(region.rects_, last_band, top, top + 1, band);
    }
    return region;
}

RECT Region::bounds() const {
    if (rects_.empty()) {
        return RECT{0, 0, 0, 0};
    }
    // The sort order gives the first rectangle the smallest top, so the loop leaves top alone.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    // The last rectangle whose top is at or above y starts the only band that can hold y.
    auto it = std::upper_bound(rects_.begin(), rects_.end(), y,
                               [](int v, const RECT& r) { return v < r.top; });
    if (it == rects_.begin()) {
        return false;
    }
    int top = std::prev(it)->top;
    // Rectangles of a band share a bottom, so this one test tells that y lies in a gap or below
    // the region.
    if (y >= std::prev(it)->bottom) {
        return false;
    }
    // Steps back to the band's first rectangle, so that [band, it) is the whole band, sorted by
    // left.
    auto band =
        std::lower_bound(rects_.begin(), it, top, [](const RECT& r, int v) { return r.top < v; });
    // The rectangle before hit is the last one starting at or left of x, and the only one that can
    // hold it. If hit is band, x lies left of them all.
    auto hit = std::upper_bound(band, it, x, [](int v, const RECT& r) { return v < r.left; });
    return hit != band && x < std::prev(hit)->right;
}

bool Region::intersects(const RECT& r) const {
    if (rect_empty(r)) {
        return false;
    }
    for (const RECT& c : rects_) {
        // Strict comparisons: rectangles that only share an edge have no pixel in common.
        if (c.left < r.right && r.left < c.right && c.top < r.bottom && r.top < c.bottom) {
            return true;
        }
    }
    return false;
}

void Region::unite(const Region& other) {
    if (other.empty()) {
        return;
    }
    if (empty()) {
        rects_ = other.rects_;
        return;
    }
    rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a || b; });
}

void Region::intersect(const Region& other) {
    if (empty() || other.empty()) {
        rects_.clear();
        return;
    }
    // Two single rectangles need no sweep. The result is computed before rects_ is cleared,
    // because a refers into it.
    if (other.rects_.size() == 1 && rects_.size() == 1) {
        const RECT& a = rects_[0];
        const RECT& b = other.rects_[0];
        RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
        rects_.clear();
        if (!rect_empty(r)) {
            rects_.push_back(r);
        }
        return;
    }
    rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a && b; });
}

void Region::subtract(const Region& other) {
    if (empty() || other.empty()) {
        return;
    }
    rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a && !b; });
}

void Region::intersect(const RECT& r) {
    if (rects_.size() == 1) {
        RECT& a = rects_[0];
        // All four edges are read from the old value before the assignment replaces it.
        a = RECT{std::max(a.left, r.left), std::max(a.top, r.top), std::min(a.right, r.right),
                 std::min(a.bottom, r.bottom)};
        if (rect_empty(a)) {
            rects_.clear();
        }
        return;
    }
    // Also reached when this region has no rectangles, and it then stays empty. An empty r becomes
    // an empty region and clears this one.
    intersect(Region(r));
}

void Region::subtract(const RECT& r) {
    // Skips the full sweep when r removes no pixel.
    if (intersects(r)) {
        subtract(Region(r));
    }
}

void Region::exclusive_or(const Region& other) {
    // Needs no shortcut for empty input: with one side empty the sweep gives back the other, and
    // two equal regions leave nothing.
    rects_ = combine(rects_, other.rects_, [](bool a, bool b) { return a != b; });
}

void Region::offset(int dx, int dy) {
    // Moving every rectangle by the same amount keeps order, gaps and bands, so the form stays
    // canonical without a rebuild.
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace corvane::gdi
