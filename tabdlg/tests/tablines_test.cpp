// The line lists of one tab and of the page frame, against the worked
// examples: horizontal style, gap 7 (half gap 3), caption height 16, caption
// tops at 81 (base line 100), page from 10 to 310 along.
#include "tablines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const char* PenName(TabPen pen) {
    switch (pen) {
    case TabPen::Black:
        return "black";
    case TabPen::White:
        return "white";
    case TabPen::Grey:
        return "grey";
    }
    // Reached only by a value outside the three pens. With no default case in the switch,
    // compilers can still warn when a new pen has no name here.
    return "?";
}

// One line per polyline: "pen (a,c) (a,c) ...".
std::string Describe(const TabLineList& lines) {
    // List order and point order both go into the text, so a whole-string comparison also pins the
    // order in which the lines are drawn.
    std::ostringstream out;
    for (const TabLine& line : lines) {
        out << PenName(line.pen);
        for (const POINT& p : line.points) {
            out << " (" << p.x << "," << p.y << ")";
        }
        out << "\n";
    }
    return out.str();
}

const RECT kPage = {10, 100, 310, 300};

// The defaults are the first tab of a row that is not current. Half the gap comes off both ends,
// so its sides lie at 13 - 3 = 10 and 70 - 3 = 67. Each test changes only the fields it is about.
struct TabArgs {
    int nStart = 13, nEnd = 70, nGap = 7;
    BOOL bCurrent = FALSE, bLastShort = FALSE;
    int nRowEnd = 310, nAcross = 81, nRow = 0;
    BOOL bRowFull = FALSE, bSquare = FALSE, bVertical = FALSE;
    RECT rcPage = kPage;
};

// The call takes the end before the start, the reverse of the field order in TabArgs. Both are
// ints, so a swap would still compile.
std::string Outline(const TabArgs& a) {
    return Describe(TabOutlineLines(16, a.nEnd, a.nStart, a.nAcross, a.nGap, a.bCurrent,
                                    a.bLastShort, a.nRowEnd, 10, a.nRow, a.bRowFull, 8, a.bSquare,
                                    a.bVertical, a.rcPage));
}

// The black outline runs from the foot of the far side, over the top, to the foot of the near
// side. Each corner is cut by 5: (67,81) goes to (62,76). Grey lies one pixel inside the far side,
// white one pixel inside the top and near side.
TEST(TabOutlineLinesTest, TabThatIsNotCurrent) {
    EXPECT_EQ(Outline({}), "black (67,100) (67,81) (62,76) (15,76) (10,81) (10,100)\n"
                           "grey (66,99) (66,81) (61,76)\n"
                           "white (61,77) (15,77) (11,81) (11,100)\n");
}

// The near side, 70 - 3 = 67, falls on the far side of the tab before it. The base line is drawn
// in two pieces, 67 back to 9 and 124 on to 310, which leaves the stretch under the tab open. A
// second grey and a second white line thicken the edges.
TEST(TabOutlineLinesTest, CurrentTabOpensIntoThePage) {
    TabArgs a;
    a.nStart = 70;
    a.nEnd = 127;
    a.bCurrent = TRUE;
    EXPECT_EQ(Outline(a), "black (124,100) (124,81) (119,76) (72,76) (67,81) (67,100)\n"
                          "grey (123,100) (123,81) (118,76)\n"
                          "grey (122,101) (122,81) (117,76)\n"
                          "white (118,77) (72,77) (68,81) (68,101)\n"
                          "white (118,78) (72,78) (69,81) (69,101)\n"
                          "black (67,100) (9,100)\n"
                          "black (124,100) (310,100)\n"
                          "white (67,101) (11,101)\n"
                          "white (124,101) (310,101)\n"
                          "white (67,102) (11,102)\n"
                          "white (124,102) (309,102)\n");
}

// The corner points stay in the list but are no longer inset: the top runs the full 67 to 10 where
// the cut shape has 62 to 15.
TEST(TabOutlineLinesTest, SquareTabs) {
    TabArgs a;
    a.bSquare = TRUE;
    EXPECT_EQ(Outline(a), "black (67,100) (67,81) (67,76) (10,76) (10,81) (10,100)\n"
                          "grey (66,99) (66,81) (66,76)\n"
                          "white (65,77) (11,77) (11,81) (11,100)\n");
    a.bCurrent = TRUE;
    const std::string lines = Outline(a);
    EXPECT_NE(lines.find("white (64,78) (12,78) (12,81) (12,101)\n"), std::string::npos) << lines;
}

// The unclamped far side is 300 - 8 / 2 = 296. A row end of 250 cuts it, one of exactly 296 leaves
// it alone, and 5000 has no effect.
TEST(TabOutlineLinesTest, FarSideIsClampedToTheRowEnd) {
    for (const auto& [nRowEnd, nFarSide] : {std::pair{250, 250}, {296, 296}, {5000, 296}}) {
        TabArgs a;
        a.nStart = 200;
        a.nEnd = 300;
        a.nGap = 8;
        a.nRowEnd = nRowEnd;
        const TabLineList lines =
            TabOutlineLines(16, a.nEnd, a.nStart, a.nAcross, a.nGap, FALSE, FALSE, a.nRowEnd, 10, 0,
                            FALSE, 8, FALSE, FALSE, kPage);
        // Points 0 and 1 are the foot and the upper end of the far side, so both must move
        // together or the side would slant.
        EXPECT_EQ(lines[0].points[0].x, nFarSide) << "row end " << nRowEnd;
        EXPECT_EQ(lines[0].points[1].x, nFarSide) << "row end " << nRowEnd;
    }
}

// The tab's far side is 184 - 3 = 181. From there the closing black line goes one pixel past the
// page's right edge at 310, and the white one stops on it.
TEST(TabOutlineLinesTest, LastTabOfAFullRowClosesTheBaseLineInTheHorizontalStyleOnly) {
    TabArgs a;
    a.nStart = 127;
    a.nEnd = 184;
    a.bRowFull = TRUE;
    const std::string horizontal = Outline(a);
    EXPECT_NE(horizontal.find("black (181,100) (311,100)\nwhite (181,101) (310,101)\n"),
              std::string::npos)
        << horizontal;
    a.bVertical = TRUE;
    const std::string vertical = Outline(a);
    EXPECT_EQ(vertical.find("(311,100)"), std::string::npos) << vertical;
    EXPECT_EQ(vertical.find("(310,101)"), std::string::npos) << vertical;
}

TEST(TabOutlineLinesTest, ShortLastRowAwayFromThePageDrawsThePageCorner) {
    TabArgs a;
    a.nStart = 75;
    a.nEnd = 132;
    a.nAcross = 56; // base line 75
    a.nRowEnd = 318;
    a.bLastShort = TRUE;
    a.nRow = 1;
    const std::string row1 = Outline(a);
    EXPECT_NE(row1.find("black (306,76) (318,76)\nwhite (307,77) (318,77)\n"), std::string::npos)
        << row1;
    // Same arguments, but in the row next to the page: the corner lines must vanish.
    a.nRow = 0;
    const std::string row0 = Outline(a);
    EXPECT_EQ(row0.find("(318,76)"), std::string::npos) << row0;
    EXPECT_EQ(row0.find("(318,77)"), std::string::npos) << row0;
}

// In the horizontal style these three lines end at 310, 310 and 309. Here all end at 188, a depth
// taken from the page rectangle, although nRowEnd is still 310.
TEST(TabOutlineLinesTest, VerticalJointEndsAtThePageDepth) {
    TabArgs a;
    a.bCurrent = TRUE;
    a.bVertical = TRUE;
    a.rcPage = RECT{9, 67, 355, 244};
    const std::string lines = Outline(a); // F = F1 = 9 + (244 - 67) + 2 = 188
    EXPECT_NE(lines.find("black (67,100) (188,100)\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("white (67,101) (188,101)\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("white (67,102) (188,102)\n"), std::string::npos) << lines;
}

// The second row adds a page behind, shifted by 8: right edge 310 + 8 = 318, bottom 300 - 8 = 292.
// Its top, 76, is one below that row's base line at 75. The front frame's black line has no top
// edge.
TEST(TabPageFrameLinesTest, FrameAndThePageBehindTheSecondRow) {
    EXPECT_EQ(Describe(TabPageFrameLines(kPage, FALSE, 19, 2, 8, 7, nullptr)),
              "black (10,100) (10,300) (310,300) (310,100)\n"
              "black (318,76) (318,292) (310,292)\n"
              "white (11,101) (11,300)\n"
              "white (12,101) (12,299)\n"
              "grey (11,299) (309,299) (309,100)\n"
              "grey (12,298) (308,298) (308,101)\n"
              "grey (317,76) (317,291) (310,291)\n");
}

TEST(TabPageFrameLinesTest, ShortRowLineRunsToTheEndOfThePageBehind) {
    const TabShortRow shortRow = {0, 135, 75};
    const std::string lines = Describe(TabPageFrameLines(kPage, FALSE, 19, 3, 8, 7, &shortRow));
    // Last, after the pages behind.
    EXPECT_TRUE(lines.ends_with("black (132,75) (318,75)\nwhite (132,76) (317,76)\n")) << lines;
}

TEST(TabPageFrameLinesTest, VerticalFrameUsesThePageDepthAndLength) {
    const RECT rcPage = {9, 67, 355, 244};
    // The far end along the rows is 67 + (355 - 9) = 413: the rectangle's width counts as length
    // here.
    const TabLineList lines = TabPageFrameLines(rcPage, TRUE, 19, 1, 8, 7, nullptr);
    // Along/across; drawn turned as (67, 9) (413, 9) (413, 193) (67, 193).
    EXPECT_EQ(Describe({lines[0]}), "black (9,67) (9,413) (193,413) (193,67)\n");
}

} // namespace
