// Arcs, pies and chords, polygons of several rings, the regions of shapes,
// flood fills and LineDDA, pixel by pixel against the shapes they derive from.
#include <climits>
#include <set>
#include <utility>

#include "gdi_fixture.h"

namespace corvane::gdi::testing {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGray = RGB(128, 128, 128);

class Shapes : public GdiTest {
protected:
    // Every pixel of the canvas, row by row.
    std::vector<COLORREF> colours() const {
        const Surface* s = bitmap_surface(bitmap_);
        std::vector<COLORREF> out;
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < s->width(); ++x)
                out.push_back(at(x, y));
        return out;
    }
    // The canvas after `draw` on a fresh sentinel fill.
    template <class F> std::vector<COLORREF> drawn(F draw) {
        fill(kSentinel);
        draw();
        return colours();
    }
};

// With the start and end lines the same, Arc is Ellipse's outline and Pie and
// Chord are Ellipse, for boxes down to one pixel and either way round.
TEST_F(Shapes, AFullTurnIsTheEllipse) {
    HDC dc = canvas(20, 14);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    const RECT boxes[] = {{1, 1, 2, 2},  {1, 1, 3, 3},   {2, 1, 5, 6},
                          {1, 1, 11, 9}, {1, 2, 18, 11}, {18, 13, 1, 0}};
    for (const RECT& b : boxes) {
        SCOPED_TRACE(::testing::Message()
                     << b.left << "," << b.top << "," << b.right << "," << b.bottom);
        auto ellipse = drawn([&] { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
        EXPECT_EQ(drawn([&] { Pie(dc, b.left, b.top, b.right, b.bottom, 30, 5, 30, 5); }), ellipse);
        EXPECT_EQ(drawn([&] { Chord(dc, b.left, b.top, b.right, b.bottom, 0, 0, 0, 0); }), ellipse);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        auto outline = drawn([&] { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
        EXPECT_EQ(drawn([&] { Arc(dc, b.left, b.top, b.right, b.bottom, 9, 0, 9, 0); }), outline);
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
    }
}

// Counter-clockwise from start to end: right to top is the top-right quarter,
// top to right the other three, and the two make the whole outline.
TEST_F(Shapes, ArcRunsCounterClockwise) {
    HDC dc = canvas(21, 21);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    auto whole = drawn([&] { Arc(dc, 0, 0, 20, 20, 20, 10, 20, 10); });
    auto quarter = drawn([&] { Arc(dc, 0, 0, 20, 20, 20, 10, 10, 0); });
    auto pic = picture();
    int painted_quarter = 0;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            bool in = pic[y][x] == '#';
            painted_quarter += in;
            EXPECT_TRUE(!in || (x >= 10 && y < 10)) << x << "," << y;
        }
    }
    EXPECT_GT(painted_quarter, 8);
    auto rest = drawn([&] { Arc(dc, 0, 0, 20, 20, 10, 0, 20, 10); });
    pic = picture();
    for (int y = 0; y < 8; ++y)
        for (int x = 12; x < 21; ++x)
            EXPECT_EQ(pic[y][x], '.') << x << "," << y;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        bool either = quarter[i] != kSentinel || rest[i] != kSentinel;
        EXPECT_EQ(whole[i] != kSentinel, either) << i;
    }
}

TEST_F(Shapes, PieIsTheSectorOutlinedAlongItsRadii) {
    HDC dc = canvas(21, 21);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(Pie(dc, 0, 0, 20, 20, 20, 10, 10, 0));
    auto pic = picture();
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_TRUE(pic[y][x] == '.' || (x >= 10 && y < 10)) << x << "," << y;
    EXPECT_EQ(at(14, 5), kGray);  // inside
    EXPECT_EQ(at(10, 5), kBlack); // the radius up
    EXPECT_EQ(at(15, 9), kBlack); // the radius to the right
    EXPECT_EQ(at(10, 0), kBlack); // the arc
    EXPECT_EQ(at(13, 1), kBlack);
}

// The chord from left to right, counter-clockwise through the bottom: the lower
// half, its top row the chord in the pen, the rest as Ellipse paints it.
TEST_F(Shapes, ChordIsTheSegmentTheArcCutsOff) {
    HDC dc = canvas(21, 21);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    auto ellipse = drawn([&] { Ellipse(dc, 0, 0, 20, 20); });
    auto chord = drawn([&] { Chord(dc, 0, 0, 20, 20, 0, 10, 20, 10); });
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            auto i = static_cast<std::size_t>(y * 21 + x);
            if (y < 10) {
                EXPECT_EQ(chord[i], kSentinel) << x << "," << y;
            } else if (y == 10) {
                EXPECT_EQ(chord[i], ellipse[i] == kSentinel ? kSentinel : kBlack) << x;
            } else {
                EXPECT_EQ(chord[i], ellipse[i]) << x << "," << y;
            }
        }
    }
    // Past half a turn the segment is the larger part.
    drawn([&] { Chord(dc, 0, 0, 20, 20, 20, 4, 0, 4); });
    EXPECT_EQ(at(10, 2), kGray);
    EXPECT_EQ(at(10, 10), kSentinel);
    drawn([&] { Chord(dc, 0, 0, 20, 20, 0, 4, 20, 4); });
    EXPECT_EQ(at(10, 2), kSentinel);
    EXPECT_EQ(at(10, 10), kGray);
}

// Each pixel is painted once, so an inverting ROP2 drawn twice restores the
// canvas; a null pen leaves Arc nothing and fills Pie and Chord to the edge.
TEST_F(Shapes, EachPixelOnceAndTheNullPen) {
    HDC dc = canvas(24, 18);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    auto before = colours();
    SetROP2(dc, R2_NOT);
    for (auto call : {Arc, Pie, Chord}) {
        call(dc, 1, 1, 23, 17, 2, 30, 22, 0);
        EXPECT_NE(colours(), before);
        call(dc, 1, 1, 23, 17, 2, 30, 22, 0);
        EXPECT_EQ(colours(), before);
    }
    SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Arc(dc, 1, 1, 23, 17, 0, 0, 0, 0);
    EXPECT_EQ(painted(), 0);
    auto filled = drawn([&] { Pie(dc, 1, 1, 23, 17, 0, 0, 0, 0); });
    SelectObject(dc, GetStockObject(BLACK_PEN));
    auto outlined = drawn([&] { Pie(dc, 1, 1, 23, 17, 0, 0, 0, 0); });
    for (std::size_t i = 0; i < filled.size(); ++i) {
        EXPECT_EQ(filled[i] != kSentinel, outlined[i] != kSentinel) << i;
        EXPECT_NE(filled[i], kBlack) << i;
    }
}

// A box far larger than the canvas costs what the canvas shows: here the
// quarter from straight down to the right, centred on the canvas's corner.
TEST_F(Shapes, HugeBoxesPaintOnlyWhatIsVisible) {
    HDC dc = canvas(10, 10);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    EXPECT_TRUE(Pie(dc, -100000, -100000, 100000, 100000, 1, 0, 0, -1));
    EXPECT_EQ(painted(), 0);
    EXPECT_TRUE(Pie(dc, -100000, -100000, 100000, 100000, 0, 1, 1, 0));
    EXPECT_EQ(painted(), 100);
    EXPECT_EQ(at(5, 5), kGray);
    EXPECT_EQ(at(0, 5), kBlack); // the radius down runs along column 0
    EXPECT_EQ(at(5, 0), kBlack);
}

TEST_F(Shapes, PolyPolygonFillsItsRingsAsOneShape) {
    HDC dc = canvas(16, 16);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    POINT apart[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {9, 8}, {15, 8}, {12, 14}};
    int counts[] = {4, 3};
    auto both = drawn([&] { EXPECT_TRUE(PolyPolygon(dc, apart, counts, 2)); });
    EXPECT_EQ(drawn([&] {
                  Polygon(dc, apart, 4);
                  Polygon(dc, apart + 4, 3);
              }),
              both);

    // A square within a square: a hole by ALTERNATE; by WINDING only when the
    // inner one turns the other way.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    POINT same[] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {4, 4}, {8, 4}, {8, 8}, {4, 8}};
    POINT reversed[] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {4, 4}, {4, 8}, {8, 8}, {8, 4}};
    int nested[] = {4, 4};
    struct Case {
        POINT* points;
        int mode;
        int expect;
    } cases[] = {{same, ALTERNATE, 144 - 16},
                 {same, WINDING, 144},
                 {reversed, ALTERNATE, 144 - 16},
                 {reversed, WINDING, 144 - 16}};
    for (const Case& c : cases) {
        SetPolyFillMode(dc, c.mode);
        drawn([&] { PolyPolygon(dc, c.points, nested, 2); });
        EXPECT_EQ(painted(), c.expect) << c.mode;
    }

    fill(kSentinel);
    int one[] = {1};
    int two[] = {4, 1};
    EXPECT_FALSE(PolyPolygon(dc, same, one, 1));
    EXPECT_FALSE(PolyPolygon(dc, same, two, 2));
    EXPECT_FALSE(PolyPolygon(dc, same, nested, 0));
    EXPECT_FALSE(PolyPolygon(dc, nullptr, nested, 2));
    EXPECT_FALSE(PolyPolygon(dc, same, nullptr, 2));
    EXPECT_EQ(painted(), 0);
}

// Each shape's region holds what its drawing call paints (outline included for
// the round shapes, the fill for polygons).
TEST_F(Shapes, RegionsHoldThePixelsTheirShapesPaint) {
    HDC dc = canvas(24, 18);
    auto matches = [&](HRGN rgn) {
        EXPECT_NE(rgn, HRGN{});
        auto pic = picture();
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 24; ++x)
                EXPECT_EQ(PtInRegion(rgn, x, y) != FALSE, pic[y][x] == '#') << x << "," << y;
        DeleteObject(rgn);
    };
    const RECT boxes[] = {{1, 1, 2, 2}, {1, 1, 4, 3}, {2, 1, 22, 17}, {22, 17, 3, 2}};
    for (const RECT& b : boxes) {
        drawn([&] { Ellipse(dc, b.left, b.top, b.right, b.bottom); });
        matches(CreateEllipticRgn(b.left, b.top, b.right, b.bottom));
        drawn([&] { RoundRect(dc, b.left, b.top, b.right, b.bottom, 9, 6); });
        matches(CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, 9, 6));
    }
    SelectObject(dc, GetStockObject(NULL_PEN));
    POINT star[] = {{12, 0}, {19, 17}, {1, 6}, {23, 6}, {5, 17}};
    for (int mode : {ALTERNATE, WINDING}) {
        SetPolyFillMode(dc, mode);
        drawn([&] { Polygon(dc, star, 5); });
        EXPECT_EQ(at(12, 9) != kSentinel, mode == WINDING); // the middle of the star
        matches(CreatePolygonRgn(star, 5, mode));
    }

    RECT r{3, 2, 11, 9};
    HRGN a = CreateEllipticRgnIndirect(&r), b = CreateEllipticRgn(3, 2, 11, 9);
    EXPECT_TRUE(EqualRgn(a, b));
    HRGN square = CreateRoundRectRgn(3, 2, 11, 9, 0, 5), rect = CreateRectRgnIndirect(&r);
    EXPECT_TRUE(EqualRgn(square, rect));
    HRGN empty = CreateEllipticRgn(4, 4, 4, 9);
    RECT box{};
    EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
    EXPECT_EQ(CreateEllipticRgnIndirect(nullptr), HRGN{});
    EXPECT_EQ(CreatePolygonRgn(star, 1, ALTERNATE), HRGN{});
    EXPECT_EQ(CreatePolygonRgn(star, 5, 0), HRGN{});
    EXPECT_EQ(CreatePolygonRgn(nullptr, 5, WINDING), HRGN{});
    for (HRGN h : {a, b, square, rect, empty})
        DeleteObject(h);
}

TEST_F(Shapes, PolyPolygonRegionsAndExtremeCoordinates) {
    POINT nested[] = {{0, 0}, {12, 0}, {12, 12}, {0, 12}, {4, 4}, {8, 4}, {8, 8}, {4, 8}};
    int counts[] = {4, 4};
    HRGN holed = CreatePolyPolygonRgn(nested, counts, 2, ALTERNATE);
    RECT box{};
    EXPECT_EQ(GetRgnBox(holed, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 12);
    EXPECT_FALSE(PtInRegion(holed, 6, 6));
    EXPECT_TRUE(PtInRegion(holed, 2, 6));
    HRGN solid = CreatePolyPolygonRgn(nested, counts, 2, WINDING);
    EXPECT_EQ(GetRgnBox(solid, &box), SIMPLEREGION);
    int bad[] = {4, 1};
    EXPECT_EQ(CreatePolyPolygonRgn(nested, bad, 2, ALTERNATE), HRGN{});

    // Coordinates beyond 16 bits are held to them, and made in rows, quickly.
    HRGN big = CreateEllipticRgn(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(GetRgnBox(big, &box), COMPLEXREGION);
    EXPECT_GE(box.left, -32768);
    EXPECT_LE(box.bottom, 32767);
    EXPECT_TRUE(PtInRegion(big, 0, 0));
    EXPECT_FALSE(PtInRegion(big, -32760, -32760));
    POINT wide[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
    HRGN tri = CreatePolygonRgn(wide, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(tri, 100, 0));
    EXPECT_FALSE(PtInRegion(tri, -100, 0));
    for (HRGN h : {holed, solid, big, tri})
        DeleteObject(h);
}

// A ring of one colour with a gap of a single diagonal step: fills run to the
// four neighbours only, so neither kind leaks through it.
TEST_F(Shapes, FloodFillStopsAtTheBorderOrAtAnyOtherColour) {
    HDC dc = canvas(10, 8);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 1, 1, 9, 7);
    SetPixel(dc, 8, 1, kSentinel); // the corner's diagonal gap
    SetPixel(dc, 3, 3, RGB(0, 0, 255));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));

    EXPECT_TRUE(FloodFill(dc, 4, 4, RGB(255, 0, 0)));
    std::vector<std::string> border = {
        "..........", ".#######..", ".########.", ".########.",
        ".########.", ".########.", ".########.", "..........",
    };
    EXPECT_EQ(picture(), border);
    EXPECT_EQ(at(3, 3), kBlack); // not the border colour: filled over
    EXPECT_EQ(at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(at(4, 4), kBlack);

    fill(kSentinel);
    SetPixel(dc, 3, 0, RGB(0, 255, 0));
    SetPixel(dc, 3, 1, RGB(0, 255, 0));
    SetPixel(dc, 3, 2, RGB(0, 255, 0));
    SetPixel(dc, 2, 3, RGB(0, 255, 0));
    SetPixel(dc, 1, 3, RGB(0, 255, 0));
    SetPixel(dc, 0, 3, RGB(0, 255, 0));
    EXPECT_TRUE(ExtFloodFill(dc, 0, 0, kSentinel, FLOODFILLSURFACE));
    auto pic = picture();
    EXPECT_EQ(pic[0], "####......");
    EXPECT_EQ(pic[2], "####......");
    EXPECT_EQ(pic[3], "###.......");
    EXPECT_EQ(at(0, 0), kBlack);
    EXPECT_EQ(at(3, 3), kSentinel); // only diagonally next to the filled corner

    // A wall with gaps under the start of the run: every gap lets the fill through.
    fill(kSentinel);
    for (int x = 0; x < 10; x += 2)
        SetPixel(dc, x, 3, RGB(0, 255, 0));
    EXPECT_TRUE(ExtFloodFill(dc, 0, 0, kSentinel, FLOODFILLSURFACE));
    EXPECT_EQ(at(0, 7), kBlack);
    EXPECT_EQ(at(9, 7), kBlack);
    EXPECT_EQ(at(1, 3), kBlack);

    // Refusals paint nothing.
    fill(kSentinel);
    SetPixel(dc, 5, 5, RGB(255, 0, 0));
    EXPECT_FALSE(FloodFill(dc, 5, 5, RGB(255, 0, 0)));                 // on the border
    EXPECT_FALSE(ExtFloodFill(dc, 5, 5, kSentinel, FLOODFILLSURFACE)); // not the colour
    EXPECT_FALSE(ExtFloodFill(dc, 1, 1, kSentinel, 7));                // no such type
    EXPECT_FALSE(FloodFill(dc, 10, 3, RGB(255, 0, 0)));                // outside
    IntersectClipRect(dc, 0, 0, 4, 8);
    EXPECT_FALSE(FloodFill(dc, 6, 3, RGB(255, 0, 0))); // outside the clip
    EXPECT_EQ(painted(), 1);
    // Within the clip only.
    EXPECT_TRUE(FloodFill(dc, 1, 1, RGB(255, 0, 0)));
    EXPECT_EQ(painted(), 33);
    EXPECT_EQ(at(4, 0), kSentinel);
    DeleteObject(red);
}

std::vector<POINT>* g_points = nullptr;

void CALLBACK collect(int x, int y, LPARAM data) {
    g_points->push_back({x, y});
    EXPECT_EQ(data, 77);
}

// The points LineDDA gives are the pixels LineTo paints, in order from the start.
TEST_F(Shapes, LineDdaGivesThePointsLineToPaints) {
    HDC dc = canvas(20, 20);
    const RECT lines[] = {{2, 3, 17, 9},  {17, 9, 2, 3}, {5, 1, 8, 18}, {8, 18, 5, 1},
                          {1, 1, 18, 18}, {18, 2, 1, 2}, {4, 16, 4, 2}, {3, 3, 3, 3}};
    std::vector<POINT> points;
    g_points = &points;
    for (const RECT& l : lines) {
        SCOPED_TRACE(::testing::Message()
                     << l.left << "," << l.top << " " << l.right << "," << l.bottom);
        fill(kSentinel);
        MoveTo(dc, l.left, l.top);
        LineTo(dc, l.right, l.bottom);
        points.clear();
        LineDDA(l.left, l.top, l.right, l.bottom, collect, 77);
        std::set<std::pair<int, int>> seen;
        for (const POINT& p : points) {
            EXPECT_NE(at(p.x, p.y), kSentinel) << p.x << "," << p.y;
            seen.insert({p.x, p.y});
        }
        EXPECT_EQ(seen.size(), points.size());
        EXPECT_EQ(static_cast<int>(points.size()), painted());
        if (!points.empty()) {
            EXPECT_EQ(points.front().x, l.left);
            EXPECT_EQ(points.front().y, l.top);
        }
    }
    LineDDA(0, 0, 5, 5, nullptr, 0);
    g_points = nullptr;
}

} // namespace
} // namespace corvane::gdi::testing
