// The rasteriser pixel by pixel: lines, rectangles, fills, frames, the focus
// rectangle, raster operations, clipping, and handle validation.
#include <cstring>

#include "corvane/kernel/handles.h"
#include "gdi_fixture.h"

namespace corvane::gdi::testing {
namespace {

using Lines = GdiTest;

// A line paints its start pixel and leaves out its end pixel. Five steps in any of the eight
// directions therefore paint exactly five pixels, and a polyline built from LineTo calls does not
// paint its joints twice.
TEST_F(Lines, EndPixelRuleInEveryDirection) {
    struct Case {
        int dx, dy;
    };
    for (Case c : {Case{5, 0}, Case{-5, 0}, Case{0, 5}, Case{0, -5}, Case{5, 5}, Case{-5, 5},
                   Case{5, -5}, Case{-5, -5}}) {
        // The start (8, 8) is the centre of a 17 x 17 canvas, so five steps in any direction stay
        // inside and clipping cannot hide a wrong pixel.
        HDC dc = canvas(17, 17);
        MoveTo(dc, 8, 8);
        LineTo(dc, 8 + c.dx, 8 + c.dy);
        int sx = c.dx > 0 ? 1 : c.dx < 0 ? -1 : 0, sy = c.dy > 0 ? 1 : c.dy < 0 ? -1 : 0;
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(at(8 + k * sx, 8 + k * sy), RGB(0, 0, 0)) << "pixel " << k;
        }
        EXPECT_EQ(at(8 + c.dx, 8 + c.dy), kSentinel) << "end pixel";
        // The total rules out strays: the five pixels found above must be the only ones on the
        // canvas.
        EXPECT_EQ(painted(), 5);
        reset_gdi();
    }
}

TEST_F(Lines, SteepAndShallowLinesPaintOnePixelPerStep) {
    HDC dc = canvas(12, 12);
    MoveTo(dc, 0, 0);
    LineTo(dc, 9, 4); // shallow: one pixel per column 0..8
    auto pic = picture();
    // The line is wider than high, so x is the axis that advances at every step. A column with two
    // pixels or none would mean a doubled step or a gap.
    for (int x = 0; x < 9; ++x) {
        int n = 0;
        for (int y = 0; y < 12; ++y) {
            n += pic[y][x] == '#';
        }
        EXPECT_EQ(n, 1) << "column " << x;
    }
    EXPECT_EQ(pic[0][0], '#');
    EXPECT_EQ(pic[4][9], '.');
    EXPECT_EQ(painted(), 9);

    // The first line is wiped, or its pixels would be counted in the rows of the second.
    fill(kSentinel);
    MoveTo(dc, 10, 11);
    // The offset is -3 across and -10 up, so y advances at every step and the ten rows 11 to 2 get
    // one pixel each. Row 1 holds only the end pixel, which is left out.
    LineTo(dc, 7, 1); // steep and backwards: one pixel per row 11..2
    pic = picture();
    for (int y = 2; y <= 11; ++y) {
        int n = 0;
        for (int x = 0; x < 12; ++x) {
            n += pic[y][x] == '#';
        }
        EXPECT_EQ(n, 1) << "row " << y;
    }
    EXPECT_EQ(pic[11][10], '#');
    EXPECT_EQ(pic[1][7], '.');
}

TEST_F(Lines, OnePixelAndEmptyLines) {
    HDC dc = canvas(6, 6);
    MoveTo(dc, 2, 3);
    LineTo(dc, 3, 3);
    EXPECT_EQ(picture()[3], "..#...");
    EXPECT_EQ(painted(), 1);
    LineTo(dc, 3, 3); // from the end to itself: nothing
    EXPECT_EQ(painted(), 1);
}

TEST_F(Lines, MoveToReturnsThePreviousPositionAsADword) {
    HDC dc = canvas(4, 4);
    EXPECT_EQ(MoveTo(dc, 7, -2), 0u);
    // The old position comes back packed, x in the low word and y in the high one, each cut to 16
    // bits: (7, -2) gives 0xFFFE0007. The inner cast to WORD keeps the sign bits of -2 in their
    // own half.
    EXPECT_EQ(MoveTo(dc, 1, 1), static_cast<DWORD>(MAKELONG(7, static_cast<WORD>(-2))));
    // LineTo moves the current position to its end point even though that pixel is not painted, so
    // MoveToEx reports (3, 2).
    LineTo(dc, 3, 2);
    POINT p{};
    EXPECT_TRUE(MoveToEx(dc, 0, 0, &p));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(MoveTo(HDC{}, 0, 0), 0u);
}

TEST_F(Lines, PenColourStylesAndRop2) {
    HDC dc = canvas(20, 3);
    HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, dot);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    SetBkMode(dc, TRANSPARENT);
    MoveTo(dc, 0, 0);
    LineTo(dc, 20, 0);
    // The dot pen runs three pixels on and three off from the start of the line: 0-2, 6-8, 12-14,
    // then 18 and 19. In transparent mode the gaps are left alone.
    EXPECT_EQ(picture()[0], "###...###...###...##");
    EXPECT_EQ(at(0, 0), RGB(255, 0, 0));
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 255));
    MoveTo(dc, 0, 1);
    LineTo(dc, 6, 1);
    // The dot pattern starts again with this line, so x = 3 is the first pixel of its first gap.
    EXPECT_EQ(at(3, 1), RGB(0, 0, 255)); // gaps in the background colour

    SelectObject(dc, GetStockObject(WHITE_PEN));
    // A white pen has all 24 colour bits set, so XOR with it inverts the pixel, and the same line
    // drawn again restores it.
    SetROP2(dc, R2_XORPEN);
    MoveTo(dc, 0, 2);
    LineTo(dc, 4, 2);
    EXPECT_EQ(at(1, 2), kSentinel ^ 0xFFFFFF);
    MoveTo(dc, 0, 2);
    LineTo(dc, 4, 2);
    EXPECT_EQ(at(1, 2), kSentinel); // XOR twice: back
    // R2_NOT inverts the destination whatever the pen colour is, so the result equals that of the
    // white XOR pen.
    SetROP2(dc, R2_NOT);
    MoveTo(dc, 0, 2);
    LineTo(dc, 1, 2);
    EXPECT_EQ(at(0, 2), kSentinel ^ 0xFFFFFF);
    DeleteObject(dot);
}

TEST_F(Lines, NullPenPaintsNothing) {
    HDC dc = canvas(5, 5);
    SelectObject(dc, GetStockObject(NULL_PEN));
    MoveTo(dc, 0, 0);
    LineTo(dc, 4, 4);
    EXPECT_EQ(painted(), 0);
}

TEST_F(Lines, HugeCoordinatesPaintOnlyWhatIsVisible) {
    HDC dc = canvas(8, 8);
    // The ends lie 4,000,000,000 apart, more than a 32-bit int can hold, so the length cannot be
    // worked out in that type. Both ends are off the canvas, so the end pixel rule leaves no gap
    // in row 2.
    MoveTo(dc, -2000000000, 2);
    LineTo(dc, 2000000000, 2);
    EXPECT_EQ(picture()[2], "########");
    MoveTo(dc, 5, 2000000000);
    LineTo(dc, 5, -2000000000);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(at(5, y), RGB(0, 0, 0));
    }
    fill(kSentinel);
    // A diagonal far longer than the canvas still crosses it on the exact diagonal.
    MoveTo(dc, -100000, -100000);
    LineTo(dc, 100000, 100000);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(at(k, k), RGB(0, 0, 0)) << k;
    }
    EXPECT_EQ(painted(), 8);
    fill(kSentinel);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The ellipse is centred on (0, 0) with radii of 1,000,000,000, so the whole canvas lies
    // inside it and gets the gray brush. The rectangle then covers rows 3 and below, its black top
    // edge on row 3.
    Ellipse(dc, -1000000000, -1000000000, 1000000000, 1000000000);
    Rectangle(dc, -2000000000, 3, 2000000000, 2000000000);
    RECT huge{-2000000000, -2000000000, 2000000000, 2000000000};
    DrawFocusRect(dc, &huge);
    // The right edge would be at 4,000,000,000, beyond a 32-bit int. The block starts far right of
    // the canvas, so the two pixels checked next must not turn black because of it.
    PatBlt(dc, 2000000000, 0, 2000000000, 8, BLACKNESS);
    EXPECT_EQ(at(4, 1), RGB(128, 128, 128)); // inside the ellipse
    EXPECT_EQ(at(4, 3), RGB(0, 0, 0));       // the rectangle's top edge
}

using Fills = GdiTest;

TEST_F(Fills, FillRectAndFrameRectLeaveRightAndBottomOutside) {
    HDC dc = canvas(8, 7);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Left and top belong to the rectangle, right and bottom do not: columns 1 to 5 and rows 1 to
    // 4.
    RECT r{1, 1, 6, 5};
    FillRect(dc, &r, red);
    std::vector<std::string> filled = {
        "........", ".#####..", ".#####..", ".#####..", ".#####..", "........", "........",
    };
    EXPECT_EQ(picture(), filled);
    EXPECT_EQ(at(1, 1), RGB(255, 0, 0));

    fill(kSentinel);
    FrameRect(dc, &r, red);
    std::vector<std::string> framed = {
        "........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........", "........",
    };
    EXPECT_EQ(picture(), framed);
    // Left equals right, so the rectangle has no columns, and filling it must leave the frame
    // drawn above unchanged.
    RECT empty{3, 3, 3, 6};
    FillRect(dc, &empty, red);
    EXPECT_EQ(picture(), framed);
    DeleteObject(red);
}

// Spans of every length at every start, short ones and the long runs of whole
// rows, fill exactly their pixels.
TEST_F(Fills, FillRectFillsEverySpanExactly) {
    HDC dc = canvas(40, 3);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Lengths run from 0, where right equals left, up to 40, from five different starts. A fill
    // that treats the first or last few pixels of a span apart from the middle is caught at each
    // such offset.
    for (int left = 0; left < 5; ++left) {
        for (int right = left; right <= 40; ++right) {
            fill(kSentinel);
            RECT r{left, 1, right, 2};
            FillRect(dc, &r, red);
            SCOPED_TRACE(::testing::Message() << left << ".." << right);
            ASSERT_EQ(painted(), right - left);
            ASSERT_EQ(picture()[1], std::string(static_cast<std::size_t>(left), '.') +
                                        std::string(static_cast<std::size_t>(right - left), '#') +
                                        std::string(static_cast<std::size_t>(40 - right), '.'));
        }
    }
    DeleteObject(red);
    reset_gdi();
    dc = canvas(1000, 12); // rows 1 to 10 are 10,000 pixels end to end
    red = CreateSolidBrush(RGB(255, 0, 0));
    // The rectangle takes full rows, so its pixels may be filled as one run. (999, 0) comes just
    // before that run and (0, 11) just after it, and both must keep the sentinel.
    RECT rows{0, 1, 1000, 11};
    FillRect(dc, &rows, red);
    EXPECT_EQ(painted(), 10000);
    EXPECT_EQ(at(999, 0), kSentinel);
    EXPECT_EQ(at(0, 11), kSentinel);
    EXPECT_EQ(at(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(at(999, 10), RGB(255, 0, 0));
    DeleteObject(red);
}

// Frames of every small size, the thin ones with no inside among them, paint
// their border pixels and nothing else.
TEST_F(Fills, FrameRectOfEverySmallSizeIsItsBorder) {
    HDC dc = canvas(8, 8);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    for (int w = 1; w <= 5; ++w) {
        for (int h = 1; h <= 5; ++h) {
            fill(kSentinel);
            // With w or h of 1 or 2 every pixel is on an edge. At w = 2 the columns are 1 and 2,
            // the first equal to r.left and the second to r.right - 1, so the expected border is
            // the whole rectangle.
            RECT r{1, 2, 1 + w, 2 + h};
            FrameRect(dc, &r, red);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    const bool border =
                        in && (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
                    EXPECT_EQ(at(x, y), border ? RGB(255, 0, 0) : kSentinel)
                        << w << "x" << h << " at " << x << "," << y;
                }
            }
        }
    }
    DeleteObject(red);
}

TEST_F(Fills, RectangleOutlinesInThePenAndFillsWithTheBrush) {
    HDC dc = canvas(7, 6);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    Rectangle(dc, 1, 1, 6, 5);
    EXPECT_EQ(at(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(at(5, 4), RGB(0, 0, 0));
    EXPECT_EQ(at(2, 2), RGB(128, 128, 128));
    EXPECT_EQ(at(4, 3), RGB(128, 128, 128));
    EXPECT_EQ(at(6, 1), kSentinel);
    EXPECT_EQ(at(1, 5), kSentinel);
    // The box is 5 x 4, that is 20 pixels: 14 of outline in the default black pen and 3 x 2 of
    // gray inside.
    EXPECT_EQ(painted(), 20);

    fill(kSentinel);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 1, 1, 6, 5); // one pixel smaller each way without a pen
    // Without a pen the fill covers columns 1 to 4 and rows 1 to 3, so 4 x 3 = 12 pixels, and
    // column 5 stays untouched.
    EXPECT_EQ(painted(), 12);
    EXPECT_EQ(at(5, 1), kSentinel);
    EXPECT_EQ(at(4, 3), RGB(128, 128, 128));
}

TEST_F(Fills, DrawFocusRectIsDottedAndVanishesWhenDrawnTwice) {
    HDC dc = canvas(10, 8);
    fill(RGB(192, 192, 192));
    RECT r{1, 1, 9, 7};
    DrawFocusRect(dc, &r);
    // Inverting 192 gives 255 - 192 = 63, so a pixel of 63 in each channel has been inverted an
    // odd number of times.
    auto inverted = [&](int x, int y) { return at(x, y) == RGB(63, 63, 63); };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            bool border =
                x >= 1 && x <= 8 && y >= 1 && y <= 6 && (x == 1 || x == 8 || y == 1 || y == 6);
            // The dots follow the parity of x + y, so the pattern runs on around the corners: (1,
            // 1) is inverted, (2, 1) is not. A corner that belonged to two edges and was inverted
            // for both would drop back to 192 and fail here.
            EXPECT_EQ(inverted(x, y), border && (x + y) % 2 == 0) << x << "," << y;
        }
    }
    DrawFocusRect(dc, &r);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(at(x, y), RGB(192, 192, 192)) << x << "," << y;
        }
    }
    // A rectangle one pixel high: each pixel once, so twice still leaves nothing.
    RECT thin{0, 3, 10, 4};
    DrawFocusRect(dc, &thin);
    DrawFocusRect(dc, &thin);
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(at(x, 3), RGB(192, 192, 192));
    }
}

TEST_F(Fills, InvertRectAndPatBlt) {
    HDC dc = canvas(4, 4);
    RECT r{0, 0, 2, 4};
    InvertRect(dc, &r);
    EXPECT_EQ(at(1, 3), kSentinel ^ 0xFFFFFF);
    EXPECT_EQ(at(2, 0), kSentinel);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // From x = 3 a width of -2 covers columns 1 and 2. Column 3, where the call starts, is
    // outside, as the check of (3, 1) shows.
    EXPECT_TRUE(PatBlt(dc, 3, 1, -2, 2, PATCOPY)); // a negative width runs leftwards
    EXPECT_EQ(at(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(at(3, 1), kSentinel);
    EXPECT_FALSE(PatBlt(dc, 0, 0, 1, 1, SRCCOPY)); // needs a source
}

TEST_F(Fills, PatternAndHatchBrushes) {
    HDC dc = canvas(8, 8);
    // A monochrome checkerboard: 0 pixels take the text colour, 1 pixels the background.
    WORD rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    std::uint8_t bits[16] = {};
    for (int i = 0; i < 8; ++i) {
        // CreateBitmap takes rows padded to a WORD. Eight one-bit pixels need one byte, so row i
        // sits in byte 2i and the byte after it is padding.
        bits[i * 2] = static_cast<std::uint8_t>(rows[i]);
    }
    HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pat);
    DeleteObject(pat); // the brush keeps its copy
    // The brush was made before these colours were set. A monochrome pattern has no colours of its
    // own and takes the ones the DC holds when it is used.
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 255, 0));
    RECT r{0, 0, 8, 8};
    FillRect(dc, &r, brush);
    // The leftmost pixel is the highest bit. 0xAA is 10101010, so (0, 0) is a 1 and gets the
    // background green, and (1, 0) is a 0 and gets the text red. Row 1 is 0x55 and starts with a
    // 0.
    EXPECT_EQ(at(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(at(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(at(0, 1), RGB(255, 0, 0));
    DeleteObject(brush);

    fill(kSentinel);
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &r, hatch);
    EXPECT_EQ(at(3, 0), RGB(0, 0, 255));
    EXPECT_EQ(at(3, 1), kSentinel); // transparent: the gaps stay
    DeleteObject(hatch);
}

TEST_F(Fills, PixelsWrittenCountsWhatIsPainted) {
    HDC dc = canvas(10, 10);
    // The counter is compared with an earlier reading, since canvas() may have painted already.
    // The first fill adds 3 x 4 = 12. The second lies wholly off the canvas and adds nothing, so
    // clipped pixels are not counted.
    std::uint64_t before = pixels_written();
    RECT r{2, 2, 5, 6};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(pixels_written() - before, 12u);
    RECT outside{20, 20, 30, 30};
    FillRect(dc, &outside, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(pixels_written() - before, 12u);
}

TEST_F(Fills, EllipseIsSymmetricAndStaysInItsBox) {
    HDC dc = canvas(12, 10);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The box covers columns 1 to 10 and rows 1 to 8. On a 12 x 10 canvas the mirrors 11 - x and 9
    // - y map that box onto itself, which is what makes the comparisons below a test of symmetry.
    Ellipse(dc, 1, 1, 11, 9); // 10 x 8
    auto pic = picture();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            bool in_box = x >= 1 && x < 11 && y >= 1 && y < 9;
            EXPECT_TRUE(in_box || pic[y][x] == '.') << x << "," << y;
            EXPECT_EQ(pic[y][x], pic[y][11 - x]) << x << "," << y; // left-right
            EXPECT_EQ(pic[y][x], pic[9 - y][x]) << x << "," << y;  // top-bottom
        }
    }
    EXPECT_EQ(at(6, 5), RGB(128, 128, 128));
    EXPECT_EQ(at(1, 5), RGB(0, 0, 0));
    EXPECT_EQ(at(1, 1), kSentinel); // the corners stay
    EXPECT_EQ(at(6, 1), RGB(0, 0, 0));
}

// Straight sides between quarter-ellipse corners; a corner as large as the box
// makes the ellipse, a corner of nothing the rectangle.
TEST_F(Fills, RoundRectRoundsOnlyItsCorners) {
    HDC dc = canvas(22, 14);
    SelectObject(dc, GetStockObject(GRAY_BRUSH));
    // The box covers columns 1 to 20 and rows 1 to 12. Corners 8 wide and 6 high take 4 columns
    // and 3 rows at each end, so the top side is straight from column 5 to 16 and the left one
    // from row 4 to 9.
    RoundRect(dc, 1, 1, 21, 13, 8, 6);
    auto pic = picture();
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 22; ++x) {
            EXPECT_EQ(pic[y][x], pic[y][21 - x]) << x << "," << y;
            EXPECT_EQ(pic[y][x], pic[13 - y][x]) << x << "," << y;
        }
    }
    EXPECT_EQ(at(1, 1), kSentinel);           // the corner is cut
    EXPECT_EQ(at(11, 1), RGB(0, 0, 0));       // the top side is straight
    EXPECT_EQ(at(1, 7), RGB(0, 0, 0));        // and the left one
    EXPECT_EQ(at(11, 7), RGB(128, 128, 128)); // the inside in the brush

    // Clears the canvas, runs the given drawing call and returns its picture. Painted pixels show
    // as '#' in red and black alike, so the comparisons below are about shape and not colour.
    auto ellipse = [&](auto draw) {
        fill(kSentinel);
        draw();
        return picture();
    };
    // A corner of 100 x 100 is larger than the 20 x 12 box and is limited to it, so the four
    // quarter ellipses meet and no straight side is left.
    EXPECT_EQ(ellipse([&] { RoundRect(dc, 1, 1, 21, 13, 100, 100); }),
              ellipse([&] { Ellipse(dc, 1, 1, 21, 13); }));
    // One zero is enough: the corner is 6 high but has no width, so there is nothing to round.
    EXPECT_EQ(ellipse([&] { RoundRect(dc, 1, 1, 21, 13, 0, 6); }),
              ellipse([&] { Rectangle(dc, 1, 1, 21, 13); }));
}

TEST_F(Fills, PolygonFillsByPixelCentres) {
    HDC dc = canvas(10, 10);
    // Without a pen only the fill is painted, so the count that follows shows the fill rule alone
    // and no outline.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    POINT square[] = {{2, 2}, {8, 2}, {8, 6}, {2, 6}};
    Polygon(dc, square, 4);
    // A pixel counts as inside when its centre does. The centres 2.5 to 7.5 lie between 2 and 8,
    // giving six columns, and 2.5 to 5.5 give four rows. The centre of column 8 is at 8.5,
    // outside.
    EXPECT_EQ(painted(), 24); // 6 x 4, right and bottom edges outside
    EXPECT_EQ(at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(at(8, 2), kSentinel);
    fill(kSentinel);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The long side is the line x + y = 9. (2, 2) lies well inside it, (6, 6) and (8, 8) well
    // beyond.
    POINT triangle[] = {{0, 0}, {9, 0}, {0, 9}};
    Polygon(dc, triangle, 3);
    EXPECT_EQ(at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(at(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(at(8, 8), kSentinel);
    EXPECT_EQ(at(6, 6), kSentinel);
}

using Blits = GdiTest;

TEST_F(Blits, RasterOperationsOnOnePixel) {
    // The highest byte in use already pairs source, destination and pattern bits in all eight
    // combinations: S = F0, D = 33, P = 5A. An operation with a single wrong result for one
    // combination therefore gives a wrong pixel.
    const std::uint32_t S = 0x00F0CC0F, D = 0x0033AA55, P = 0x005A0FF0;
    struct Case {
        DWORD rop;
        std::uint32_t expect;
    };
    // A complement such as ~S also sets the top eight bits, which a pixel does not use. The mask
    // drops them from the expected value.
    const std::uint32_t M = 0x00FFFFFF;
    // For the last entry, ((D ^ P) & S) ^ P comes to D where the source bit is 1 and to P where it
    // is 0.
    Case cases[] = {
        {SRCCOPY, S},
        {SRCAND, S & D},
        {SRCPAINT, S | D},
        {SRCINVERT, S ^ D},
        {SRCERASE, S & ~D & M},
        {NOTSRCCOPY, ~S & M},
        {NOTSRCERASE, ~(S | D) & M},
        {MERGECOPY, P & S},
        {MERGEPAINT, (~S | D) & M},
        {PATCOPY, P},
        {PATPAINT, (P | ~S | D) & M},
        {PATINVERT, P ^ D},
        {DSTINVERT, ~D & M},
        {BLACKNESS, 0},
        {WHITENESS, M},
        {0x00B8074A, ((D ^ P) & S) ^ P}, // PSDPxax: the transparent-blit operation
    };
    HDC dst = canvas(1, 1);
    HDC src = CreateCompatibleDC(dst);
    HBITMAP sb = CreateCompatibleBitmap(dst, 1, 1);
    SelectObject(src, sb);
    // A pixel holds red in the third byte, a COLORREF in the lowest, so the values have to be
    // converted on the way in and again when read back.
    SetPixel(src, 0, 0, colorref_from_pixel(S));
    HBRUSH brush = CreateSolidBrush(colorref_from_pixel(P));
    SelectObject(dst, brush);
    for (const Case& c : cases) {
        // Each operation overwrites the destination, so D is put back before the next one.
        SetPixel(dst, 0, 0, colorref_from_pixel(D));
        EXPECT_TRUE(BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop));
        EXPECT_EQ(pixel_from_colorref(at(0, 0)), c.expect) << std::hex << c.rop;
    }
    // The brush is taken out of the DC before it is deleted, and the source DC goes before the
    // bitmap selected in it, so nothing is deleted while in use.
    SelectObject(dst, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteDC(src);
    DeleteObject(sb);
}

TEST_F(Blits, CopiesClipToBothSurfacesAndOverlapSafely) {
    HDC dc = canvas(6, 1);
    for (int x = 0; x < 6; ++x) {
        SetPixel(dc, x, 0, RGB(x * 10, 0, 0));
    }
    // Overlapping copy on one surface reads the pixels as they were.
    BitBlt(dc, 1, 0, 5, 1, dc, 0, 0, SRCCOPY);
    // Pixel x now holds what x - 1 held. Copying in place from left to right would instead carry
    // the 0 of the first pixel through the whole row.
    for (int x = 1; x < 6; ++x) {
        EXPECT_EQ(at(x, 0), RGB((x - 1) * 10, 0, 0));
    }
    // A source partly outside its surface copies only what exists.
    fill(kSentinel);
    HDC small = CreateCompatibleDC(dc);
    HBITMAP b = CreateCompatibleBitmap(dc, 2, 1);
    SelectObject(small, b);
    SetPixel(small, 0, 0, RGB(9, 9, 9));
    SetPixel(small, 1, 0, RGB(8, 8, 8));
    // The source starts at x = -1, so destination column 0 has no source pixel, columns 1 and 2
    // get source pixels 0 and 1, and the rest lies past the end. The missing ones leave the
    // sentinel in place.
    BitBlt(dc, 0, 0, 6, 1, small, -1, 0, SRCCOPY);
    EXPECT_EQ(picture()[0], ".##...");
    EXPECT_EQ(at(1, 0), RGB(9, 9, 9));
    DeleteDC(small);
    DeleteObject(b);
}

TEST_F(Blits, MonochromeAndColourConversions) {
    HDC dc = canvas(2, 1);
    HDC mono = CreateCompatibleDC(dc);
    std::uint8_t bits[2] = {0x40, 0}; // pixel 0 black, pixel 1 white
    HBITMAP mb = CreateBitmap(2, 1, 1, 1, bits);
    SelectObject(mono, mb);
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(0, 0, 200));
    BitBlt(dc, 0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(at(0, 0), RGB(200, 0, 0)); // 0: the destination's text colour
    EXPECT_EQ(at(1, 0), RGB(0, 0, 200)); // 1: its background colour

    // Colour to monochrome: the source's background colour becomes white.
    SetPixel(dc, 0, 0, RGB(10, 20, 30));
    SetPixel(dc, 1, 0, RGB(40, 50, 60));
    SetBkColor(dc, RGB(40, 50, 60));
    // Here dc is the source, so its background colour decides. Pixel 1 matches RGB(40, 50, 60) and
    // becomes 1, which reads back as white. Pixel 0 does not match and becomes 0.
    BitBlt(mono, 0, 0, 2, 1, dc, 0, 0, SRCCOPY);
    const Surface* m = bitmap_surface(mb);
    EXPECT_EQ(m->pixel(0, 0), 0u);
    EXPECT_EQ(m->pixel(1, 0), 0xFFFFFFu);
    // The bitmap selected in mono is monochrome, and a bitmap compatible with that DC is
    // monochrome too.
    HBITMAP compatible = CreateCompatibleBitmap(mono, 3, 3);
    EXPECT_TRUE(bitmap_is_mono(compatible));
    DeleteObject(compatible);
    DeleteDC(mono);
    DeleteObject(mb);
}

TEST_F(Blits, StretchNearestAndMirror) {
    HDC dc = canvas(4, 2);
    HDC src = CreateCompatibleDC(dc);
    HBITMAP b = CreateCompatibleBitmap(dc, 2, 1);
    SelectObject(src, b);
    SetPixel(src, 0, 0, RGB(1, 1, 1));
    SetPixel(src, 1, 0, RGB(2, 2, 2));
    // Two source pixels stretch over four columns, so columns 0 and 1 repeat the first and columns
    // 2 and 3 the second. The single source row fills both rows.
    StretchBlt(dc, 0, 0, 4, 2, src, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(at(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(at(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(at(2, 0), RGB(2, 2, 2));
    EXPECT_EQ(at(3, 1), RGB(2, 2, 2));
    StretchBlt(dc, 4, 0, -4, 1, src, 0, 0, 2, 1, SRCCOPY); // covers x 0..3, mirrored
    // Source pixel 0 now lands at the right end, in columns 3 and 2, and source pixel 1 in columns
    // 1 and 0.
    EXPECT_EQ(at(0, 0), RGB(2, 2, 2));
    EXPECT_EQ(at(3, 0), RGB(1, 1, 1));
    DeleteDC(src);
    DeleteObject(b);
}

TEST_F(Blits, DibBitsAndBitmapBits) {
    HDC dc = canvas(2, 2);
    // A 2 x 2 four-bit DIB, bottom row first: palette 0 red, 1 blue.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 2;
    info.h.biHeight = 2;
    info.h.biPlanes = 1;
    info.h.biBitCount = 4;
    info.h.biClrUsed = 2;
    // RGBQUAD starts with blue, so {0, 0, 255, 0} is red and {255, 0, 0, 0} is blue.
    info.colors[0] = RGBQUAD{0, 0, 255, 0};
    info.colors[1] = RGBQUAD{255, 0, 0, 0};
    // Two four-bit pixels fill one byte, the left one in the high half, and each row is padded to
    // 4 bytes. The bottom row 0x01 is red, blue, and the top row 0x10 is blue, red.
    std::uint8_t bits[8] = {0x01, 0, 0, 0, 0x10, 0, 0, 0};
    auto* bmi = reinterpret_cast<const BITMAPINFO*>(&info);
    HBITMAP b = CreateDIBitmap(dc, &info.h, CBM_INIT, bits, bmi, DIB_RGB_COLORS);
    ASSERT_TRUE(b);
    const Surface* s = bitmap_surface(b);
    EXPECT_EQ(s->pixel(0, 0), 0x0000FFu); // top row: blue, red
    EXPECT_EQ(s->pixel(1, 0), 0xFF0000u);
    EXPECT_EQ(s->pixel(0, 1), 0xFF0000u);
    EXPECT_EQ(s->pixel(1, 1), 0x0000FFu);
    std::uint8_t only_bottom[4] = {0x11, 0, 0, 0};
    EXPECT_EQ(SetDIBits(dc, b, 0, 1, only_bottom, bmi, DIB_RGB_COLORS), 1);
    EXPECT_EQ(s->pixel(0, 1), 0x0000FFu);
    EXPECT_EQ(s->pixel(0, 0), 0x0000FFu);

    std::uint8_t raw[16] = {};
    // The bitmap has 2 x 2 pixels of 4 bytes each, top row first, unlike the DIB above. Bytes 0 to
    // 2 are the blue, green and red of (0, 0), so clearing byte 0 and setting byte 2 to 0x80 gives
    // 0x800000.
    EXPECT_EQ(GetBitmapBits(b, sizeof raw, raw), 16);
    EXPECT_EQ(raw[0], 255); // blue byte first
    raw[0] = 0;
    raw[2] = 0x80;
    EXPECT_EQ(SetBitmapBits(b, sizeof raw, raw), 16);
    EXPECT_EQ(s->pixel(0, 0), 0x800000u);
    DeleteObject(b);
}

using Clipping = GdiTest;

TEST_F(Clipping, ARegionWithAHoleKeepsItsHole) {
    HDC dc = canvas(8, 8);
    HRGN outer = CreateRectRgn(1, 1, 7, 7);
    HRGN hole = CreateRectRgn(3, 3, 5, 5);
    EXPECT_EQ(CombineRgn(outer, outer, hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(dc, outer), COMPLEXREGION);
    RECT all{0, 0, 8, 8};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    // The line crosses the whole canvas at row 4, through the hole in columns 3 and 4. The picture
    // must look as it did after the fill, since the clip holds for lines as well.
    MoveTo(dc, 0, 4);
    LineTo(dc, 8, 4);
    std::vector<std::string> expect = {
        "........", ".######.", ".######.", ".##..##.",
        ".##..##.", ".######.", ".######.", "........",
    };
    EXPECT_EQ(picture(), expect);
    // (3, 3) is on the canvas but in the hole. Reading and writing both answer CLR_INVALID for a
    // pixel outside the clip.
    EXPECT_EQ(GetPixel(dc, 3, 3), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 0, 0)), CLR_INVALID);
    RECT box{};
    // The box is the smallest rectangle around the region and ignores the hole, so it runs from 1
    // to 7.
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.bottom, 7);
    DeleteObject(outer);
    DeleteObject(hole);
}

TEST_F(Clipping, IntersectAndExcludeClipRectWithSaveAndRestore) {
    HDC dc = canvas(6, 1);
    EXPECT_EQ(SaveDC(dc), 1);
    IntersectClipRect(dc, 1, 0, 5, 1);
    // The first call leaves columns 1 to 4, and this one takes out column 2, so columns 1, 3 and 4
    // remain.
    ExcludeClipRect(dc, 2, 0, 3, 1);
    RECT all{0, 0, 6, 1};
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(picture()[0], ".#.##.");
    // -1 means the state saved last, and the clip is part of it. That state is used up by the
    // call, so the second RestoreDC at the end finds none and fails.
    EXPECT_TRUE(RestoreDC(dc, -1));
    FillRect(dc, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(picture()[0], "######");
    EXPECT_FALSE(RestoreDC(dc, -1));
}

// A clip of many bands: fills and copies of rectangles starting and ending in
// every band, between them and outside them, paint exactly the pixels of the
// rectangle that the clip holds.
TEST_F(Clipping, ManyBandsClipEveryFillAndCopyExactly) {
    Surface surface(12, 12, 0);
    // The rectangles form five bands with the empty rows 1, 4, 6 and 9 between them, and the band
    // on rows 2 and 3 has two separate spans. Full-width, narrow and split bands are thus all met.
    Region clip = Region::from_rects(
        {{0, 0, 12, 1}, {1, 2, 3, 4}, {5, 2, 7, 4}, {0, 5, 12, 6}, {2, 7, 10, 9}, {4, 10, 6, 12}});
    HDC dc = create_surface_dc(surface, POINT{0, 0}, clip);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 12, 12);
    SelectObject(mem, bitmap);
    // The source is white throughout, so a copy must leave the same result as a fill with the
    // white brush, and one expected value serves both.
    PatBlt(mem, 0, 0, 12, 12, WHITENESS);
    for (int top = 0; top < 12; ++top) {
        for (int bottom = top + 1; bottom <= 12; bottom += 2) {
            for (bool copy : {false, true}) {
                for (int y = 0; y < 12; ++y) {
                    // The surface is cleared through its row pointers and not through the DC,
                    // whose clip would leave the pixels outside it as they were.
                    std::fill(surface.row(y), surface.row(y) + 12, 0u);
                }
                // Columns 1 to 10 also cut the full-width bands at both ends, so the spans are
                // limited by the rectangle in some bands and by the clip in others.
                RECT r{1, top, 11, bottom};
                if (copy) {
                    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, 0, 0,
                           SRCCOPY);
                } else {
                    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
                }
                for (int y = 0; y < 12; ++y) {
                    for (int x = 0; x < 12; ++x) {
                        // The expected value is worked out pixel by pixel from the rectangle and
                        // contains(), without going through the band handling being tested.
                        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom &&
                                        clip.contains(x, y);
                        ASSERT_EQ(surface.pixel(x, y), in ? 0xFFFFFFu : 0u)
                            << top << ".." << bottom << (copy ? " copy " : " fill ") << x << ","
                            << y;
                    }
                }
            }
        }
    }
    DeleteDC(mem);
    DeleteObject(bitmap);
    delete_surface_dc(dc);
}

TEST_F(Clipping, SurfaceDcPaintsAtItsOriginWithinItsClip) {
    Surface surface(10, 6, 0x123456);
    Region clip = Region::from_rects({{2, 1, 6, 4}});
    // DC coordinates start at surface pixel (2, 1), while the clip is given in surface
    // coordinates. The 10 x 10 rectangle would reach beyond the surface, but only columns 2 to 5
    // and rows 1 to 3 may change.
    HDC dc = create_surface_dc(surface, POINT{2, 1}, clip);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(surface.pixel(2, 1), 0xFFFFFFu);
    EXPECT_EQ(surface.pixel(5, 3), 0xFFFFFFu);
    EXPECT_EQ(surface.pixel(6, 3), 0x123456u);
    EXPECT_EQ(surface.pixel(1, 1), 0x123456u);
    set_surface_dc_clip(dc, POINT{0, 0}, Region(RECT{0, 0, 1, 1}));
    SetPixel(dc, 0, 0, RGB(255, 0, 0));
    EXPECT_EQ(surface.pixel(0, 0), 0xFF0000u);
    // The viewport origin is set before the clip and device origin are replaced, and it must
    // survive that: DC point (0, 5) still lands at surface column 3.
    SetViewportOrg(dc, 3, 0);
    set_surface_dc_clip(dc, POINT{0, 0}, Region(RECT{0, 0, 10, 6}));
    SetPixel(dc, 0, 5, RGB(0, 0, 255));
    EXPECT_EQ(surface.pixel(3, 5), 0x0000FFu);
    delete_surface_dc(dc);
    EXPECT_EQ(SetPixel(dc, 0, 0, 0), CLR_INVALID);
}

using Objects = GdiTest;

TEST_F(Objects, BadHandlesFailWithTheClassicResults) {
    HDC dc = canvas(2, 2);
    static int dummy;
    // Windows and GDI objects share one handle table, so this handle is live but of the wrong
    // kind. The calls below must look at the kind and not just at whether the entry exists. The
    // address of dummy merely gives the entry something to hold.
    WORD window = kernel::handle_table().add(kernel::HandleKind::Window, &dummy);
    EXPECT_EQ(SelectObject(dc, HGDIOBJ{window}), HGDIOBJ{});
    EXPECT_FALSE(DeleteObject(HGDIOBJ{window}));
    EXPECT_EQ(SelectObject(HDC{window}, GetStockObject(BLACK_PEN)), HGDIOBJ{});
    kernel::handle_table().remove(window, kernel::HandleKind::Window);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)); // stale
    EXPECT_EQ(SelectObject(dc, pen), HGDIOBJ{});
    EXPECT_EQ(GetObject(pen, sizeof(LOGPEN), nullptr), 0);
    EXPECT_FALSE(DeleteObject(HGDIOBJ{}));
    EXPECT_FALSE(DeleteDC(HDC{}));
    EXPECT_EQ(SetTextColor(HDC{}, 0), CLR_INVALID);
    EXPECT_FALSE(LineTo(HDC{}, 1, 1));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, HDC{}, 0, 0, SRCCOPY));
}

TEST_F(Objects, EveryCallRefusesNullStaleAndForeignDcs) {
    HDC stale = CreateCompatibleDC(HDC{});
    DeleteDC(stale);
    static int dummy;
    HDC foreign{kernel::handle_table().add(kernel::HandleKind::Window, &dummy)};
    RECT r{0, 0, 4, 4};
    POINT pts[3] = {{0, 0}, {3, 0}, {0, 3}};
    SIZE size{};
    TEXTMETRIC tm{};
    char face[8];
    int widths[2];
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 1, nullptr);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    HICON icon = LoadIcon(HINSTANCE{}, IDI_HAND);
    // Some calls below, such as InvertRect and DrawFocusRect, have no result checked here. The
    // unchanged pixel count after the loop shows that they painted nothing either.
    std::uint64_t before = pixels_written();
    for (HDC bad : {HDC{}, stale, foreign}) {
        EXPECT_EQ(SelectObject(bad, GetStockObject(BLACK_PEN)), HGDIOBJ{});
        EXPECT_EQ(SaveDC(bad), 0);
        EXPECT_FALSE(RestoreDC(bad, -1));
        EXPECT_FALSE(DeleteDC(bad));
        if (bad) { // null asks for a DC compatible with the screen
            EXPECT_EQ(CreateCompatibleDC(bad), HDC{});
        }
        EXPECT_EQ(CreateCompatibleBitmap(bad, 2, 2), HBITMAP{});
        EXPECT_EQ(SetBkColor(bad, 0), CLR_INVALID);
        EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
        EXPECT_EQ(SetROP2(bad, R2_COPYPEN), 0);
        EXPECT_EQ(GetTextAlign(bad), 0);
        EXPECT_FALSE(LineTo(bad, 1, 1));
        EXPECT_FALSE(Rectangle(bad, 0, 0, 2, 2));
        EXPECT_FALSE(Ellipse(bad, 0, 0, 2, 2));
        EXPECT_FALSE(Polygon(bad, pts, 3));
        int counts[] = {3};
        EXPECT_FALSE(PolyPolygon(bad, pts, counts, 1));
        EXPECT_FALSE(Arc(bad, 0, 0, 2, 2, 0, 0, 0, 0));
        EXPECT_FALSE(Pie(bad, 0, 0, 2, 2, 0, 0, 0, 0));
        EXPECT_FALSE(Chord(bad, 0, 0, 2, 2, 0, 0, 0, 0));
        EXPECT_FALSE(FloodFill(bad, 0, 0, 0));
        EXPECT_FALSE(Polyline(bad, pts, 3));
        EXPECT_EQ(SetPixel(bad, 0, 0, 0), CLR_INVALID);
        EXPECT_EQ(GetPixel(bad, 0, 0), CLR_INVALID);
        EXPECT_FALSE(FillRect(bad, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
        EXPECT_FALSE(FrameRect(bad, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
        InvertRect(bad, &r);
        DrawFocusRect(bad, &r);
        EXPECT_FALSE(PatBlt(bad, 0, 0, 1, 1, PATCOPY));
        // BLACKNESS here and WHITENESS in the next call need no source, so the null source is no
        // reason to fail, and the refusal must come from the bad destination.
        EXPECT_FALSE(BitBlt(bad, 0, 0, 1, 1, HDC{}, 0, 0, BLACKNESS));
        EXPECT_FALSE(StretchBlt(bad, 0, 0, 2, 2, HDC{}, 0, 0, 1, 1, WHITENESS));
        EXPECT_FALSE(TextOut(bad, 0, 0, "x", 1));
        EXPECT_FALSE(ExtTextOut(bad, 0, 0, 0, nullptr, "x", 1, nullptr));
        EXPECT_EQ(GetTextExtent(bad, "x", 1), 0u);
        EXPECT_FALSE(GetTextExtentPoint(bad, "x", 1, &size));
        EXPECT_FALSE(GetTextMetrics(bad, &tm));
        EXPECT_EQ(GetTextFace(bad, sizeof face, face), 0);
        EXPECT_FALSE(GetCharWidth(bad, 'a', 'b', widths));
        EXPECT_EQ(SelectClipRgn(bad, rgn), ERROR);
        EXPECT_EQ(IntersectClipRect(bad, 0, 0, 1, 1), ERROR);
        EXPECT_EQ(GetClipBox(bad, &r), ERROR);
        EXPECT_FALSE(FillRgn(bad, rgn, HBRUSH(GetStockObject(BLACK_BRUSH))));
        EXPECT_FALSE(DrawIcon(bad, 0, 0, icon));
        EXPECT_EQ(CreateDIBitmap(bad, nullptr, 0, nullptr, nullptr, 0), HBITMAP{});
        EXPECT_EQ(GetDeviceCaps(bad, HORZRES), 0);
    }
    EXPECT_EQ(pixels_written(), before);
    // Objects of the wrong kind where a particular one is asked for.
    HDC dc = canvas(2, 2);
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    EXPECT_FALSE(FillRect(dc, &r, HBRUSH(pen)));
    EXPECT_EQ(CreatePatternBrush(HBITMAP(pen)), HBRUSH{});
    EXPECT_EQ(CombineRgn(HRGN(pen), rgn, rgn, RGN_OR), ERROR);
    EXPECT_FALSE(DrawIcon(dc, 0, 0, HICON{bitmap.value()}));
    EXPECT_EQ(GetObject(HGDIOBJ{dc.value()}, 14, &r), 0);
    // Getting &dummy back shows that DeleteDC and the other calls refused the window handle
    // without disturbing its entry. The entry has to go before the test ends.
    EXPECT_EQ(kernel::handle_table().remove(foreign.value(), kernel::HandleKind::Window), &dummy);
    DeleteObject(bitmap);
    DeleteObject(rgn);
}

TEST_F(Objects, StockObjectsSurviveDeletion) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deletion reports success, as for any object, yet the handle keeps its value and its contents
    // can still be read afterwards.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(black, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 0));
    EXPECT_EQ(GetStockObject(99), HGDIOBJ{});
    EXPECT_EQ(GetStockObject(NULL_BRUSH), GetStockObject(HOLLOW_BRUSH));
}

TEST_F(Objects, DeletingASelectedObjectFallsBackToTheStockDefault) {
    HDC dc = canvas(4, 2);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    EXPECT_TRUE(DeleteObject(red));
    MoveTo(dc, 0, 0);
    LineTo(dc, 4, 0);
    EXPECT_EQ(at(0, 0), RGB(0, 0, 0));
    // The stock black pen comes back as the replaced object, so the DC really holds it after the
    // deletion and does not merely draw in black.
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));

    // The canvas bitmap goes: the DC paints into its 1 x 1 default, never freed memory.
    HGDIOBJ canvas_bitmap = bitmap_;
    EXPECT_TRUE(DeleteObject(canvas_bitmap));
    // The default bitmap is monochrome, and white is a colour it can hold, so SetPixel returns it
    // unchanged. (1, 1) lies outside its single pixel and fails, although it was within the 4 x 2
    // canvas.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 255, 255)), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 1, 1, RGB(255, 255, 255)), CLR_INVALID);
}

TEST_F(Objects, SelectObjectReturnsWhatItReplaced) {
    HDC dc = CreateCompatibleDC(HDC{});
    HBITMAP b = CreateBitmap(5, 3, 1, 1, nullptr);
    HGDIOBJ first = SelectObject(dc, b);
    BITMAP bm{};
    ASSERT_EQ(GetObject(first, sizeof bm, &bm), 14);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // A bitmap in one DC cannot go into another at the same time.
    HDC other = CreateCompatibleDC(HDC{});
    EXPECT_EQ(SelectObject(other, b), HGDIOBJ{});
    // Putting the first bitmap back frees b, and only then does the other DC accept it.
    EXPECT_EQ(SelectObject(dc, first), HGDIOBJ(b));
    EXPECT_NE(SelectObject(other, b), HGDIOBJ{});
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), 14);
    EXPECT_EQ(bm.bmWidth, 5);
    // Five one-bit pixels fit in one byte, and rows are rounded up to a whole WORD, hence 2.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    DWORD bits = bm.bmBits; // by value: the field is not 4-byte aligned
    EXPECT_EQ(bits, 0u);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // Both DCs go before b, which is still selected in one of them.
    DeleteDC(dc);
    DeleteDC(other);
    DeleteObject(b);
}

TEST_F(Objects, CountsGoBackWhenObjectsAreDeleted) {
    GdiCounts before = gdi_counts();
    HPEN p = CreatePen(PS_SOLID, 1, 0);
    HBRUSH b = CreateSolidBrush(0);
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    HDC dc = CreateCompatibleDC(HDC{});
    GdiCounts during = gdi_counts();
    EXPECT_EQ(during.pens, before.pens + 1);
    EXPECT_EQ(during.brushes, before.brushes + 1);
    EXPECT_EQ(during.regions, before.regions + 1);
    EXPECT_EQ(during.dcs, before.dcs + 1);
    // Unlike the differences above this is an absolute number, so it also demands that no other
    // region is live when the test runs.
    EXPECT_EQ(kernel::handle_table().live(kernel::HandleKind::Region), 1u);
    DeleteObject(p);
    DeleteObject(b);
    DeleteObject(r);
    DeleteDC(dc);
    // All counters are compared at once, so an object of any counted kind left behind would fail
    // the test.
    EXPECT_EQ(gdi_counts(), before);
}

} // namespace
} // namespace corvane::gdi::testing
