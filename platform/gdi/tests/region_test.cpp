// Regions checked against set properties: every operation over every pair of a
// few fixture regions, sampled at every point of the area they span.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "corvane/gdi/surface.h"

namespace corvane::gdi {
namespace {

Region rects(std::vector<RECT> list) {
    return Region::from_rects(list);
}

// Fixtures: empty, one rectangle, two apart, a frame with a hole, overlapping
// pieces, a staircase, a region touching another's edges.
std::vector<Region> fixtures() {
    return {
        Region(),
        Region(RECT{2, 2, 10, 8}),
        rects({{0, 0, 4, 4}, {8, 6, 14, 12}}),
        rects({{1, 1, 13, 3}, {1, 3, 3, 9}, {11, 3, 13, 9}, {1, 9, 13, 11}}),
        rects({{3, 0, 9, 12}, {0, 4, 14, 7}}),
        rects({{0, 0, 3, 3}, {3, 3, 6, 6}, {6, 6, 9, 9}, {9, 9, 12, 12}}),
        rects({{10, 2, 14, 8}, {2, 8, 10, 12}}),
    };
}

bool canonical(const Region& r) {
    const auto& v = r.rects();
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i].left >= v[i].right || v[i].top >= v[i].bottom) {
            return false;
        }
        if (i == 0) {
            continue;
        }
        const RECT& p = v[i - 1];
        if (p.top == v[i].top) {
            if (p.bottom != v[i].bottom || p.right >= v[i].left) {
                return false; // same band: same height, apart and not touching
            }
        } else if (p.top > v[i].top || p.bottom > v[i].top) {
            return false; // bands in order and not overlapping
        }
    }
    return true;
}

TEST(Region, OperationsMatchSetsOverEveryPair) {
    struct Op {
        const char* name;
        std::function<void(Region&, const Region&)> apply;
        std::function<bool(bool, bool)> expect;
    };
    std::vector<Op> ops = {
        {"unite", [](Region& a, const Region& b) { a.unite(b); },
         [](bool a, bool b) { return a || b; }},
        {"intersect", [](Region& a, const Region& b) { a.intersect(b); },
         [](bool a, bool b) { return a && b; }},
        {"subtract", [](Region& a, const Region& b) { a.subtract(b); },
         [](bool a, bool b) { return a && !b; }},
        {"xor", [](Region& a, const Region& b) { a.exclusive_or(b); },
         [](bool a, bool b) { return a != b; }},
    };
    auto all = fixtures();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            for (const Op& op : ops) {
                Region r = all[i];
                op.apply(r, all[j]);
                SCOPED_TRACE(testing::Message() << op.name << " " << i << " " << j);
                EXPECT_TRUE(canonical(r));
                for (int y = -1; y < 14; ++y) {
                    for (int x = -1; x < 16; ++x) {
                        ASSERT_EQ(r.contains(x, y),
                                  op.expect(all[i].contains(x, y), all[j].contains(x, y)))
                            << "at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// The one-rectangle forms give what the region forms give, for rectangles
// apart, overlapping, covering, touching an edge, empty and inverted.
TEST(Region, RectangleFormsMatchTheRegionForms) {
    const std::vector<RECT> cuts = {{20, 20, 30, 30}, {5, 5, 12, 9}, {-1, -1, 16, 16},
                                    {10, 2, 14, 8},   {4, 4, 4, 9},  {9, 9, 3, 3},
                                    {0, 0, 2, 2}};
    auto all = fixtures();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < cuts.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << " " << j);
            Region by_rect = all[i];
            Region by_region = all[i];
            by_rect.intersect(cuts[j]);
            by_region.intersect(Region(cuts[j]));
            EXPECT_EQ(by_rect, by_region);
            by_rect = all[i];
            by_region = all[i];
            by_rect.subtract(cuts[j]);
            by_region.subtract(Region(cuts[j]));
            EXPECT_EQ(by_rect, by_region);
        }
    }
}

TEST(Region, SameSetsCompareEqualWhateverTheirHistory) {
    auto all = fixtures();
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = 0; j < all.size(); ++j) {
            // (A - B) + (A & B) is A again; A + B equals B + A.
            Region diff = all[i], both = all[i];
            diff.subtract(all[j]);
            both.intersect(all[j]);
            diff.unite(both);
            EXPECT_EQ(diff, all[i]) << i << " " << j;
            Region ab = all[i], ba = all[j];
            ab.unite(all[j]);
            ba.unite(all[i]);
            EXPECT_EQ(ab, ba) << i << " " << j;
        }
    }
}

// Rows given one by one, touching, overlapping, repeating the row above, empty
// or skipped, make the canonical region of their union.
TEST(Region, FromRowsIsTheUnionOfItsSpans) {
    std::vector<RECT> spans = {{2, 0, 5, 1}, {5, 0, 7, 1}, {2, 1, 7, 2}, {1, 2, 4, 3},
                               {3, 2, 6, 3}, {8, 2, 9, 3}, {4, 3, 4, 4}, {1, 5, 4, 6},
                               {6, 5, 9, 6}, {1, 6, 4, 7}, {6, 6, 9, 7}};
    Region rows = Region::from_rows(spans);
    EXPECT_TRUE(canonical(rows));
    EXPECT_EQ(rows, Region::from_rects(spans));
    EXPECT_EQ(rows.rects().size(), 5u); // rows 0-1 as one band, row 2, rows 5-6
    EXPECT_TRUE(Region::from_rows({}).empty());
}

TEST(Region, RightAndBottomEdgesAreOutside) {
    Region r(RECT{2, 3, 5, 7});
    EXPECT_TRUE(r.contains(2, 3));
    EXPECT_TRUE(r.contains(4, 6));
    EXPECT_FALSE(r.contains(5, 3));
    EXPECT_FALSE(r.contains(2, 7));
    EXPECT_TRUE(Region(RECT{5, 5, 5, 9}).empty());
    EXPECT_FALSE(r.intersects(RECT{5, 3, 9, 9}));
    EXPECT_FALSE(r.intersects(RECT{3, 4, 3, 4}));
    EXPECT_TRUE(r.intersects(RECT{4, 6, 9, 9}));
}

TEST(Region, BoundsAndOffset) {
    Region r = rects({{0, 0, 4, 4}, {8, 6, 14, 12}});
    r.offset(3, -2);
    RECT b = r.bounds();
    EXPECT_EQ(b.left, 3);
    EXPECT_EQ(b.top, -2);
    EXPECT_EQ(b.right, 17);
    EXPECT_EQ(b.bottom, 10);
    EXPECT_TRUE(r.contains(3, -2));
    EXPECT_FALSE(r.contains(2, -2));
    RECT e = Region().bounds();
    EXPECT_EQ(e.right - e.left, 0);
}

} // namespace
} // namespace corvane::gdi
