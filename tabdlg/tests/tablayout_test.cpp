// Row breaking, the common tab width, row rotation and the repaint rectangle.
#include "tablayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <ostream>

namespace {

std::vector<int> Rows(const CWordArray& rowStart) {
    std::vector<int> v;
    for (int i = 0; i < rowStart.GetSize(); ++i) {
        v.push_back(rowStart[i]);
    }
    return v;
}

void SetRows(CWordArray& rowStart, std::initializer_list<int> rows) {
    rowStart.SetSize(0, -1);
    for (int r : rows) {
        rowStart.SetAtGrow(rowStart.GetSize(), static_cast<WORD>(r));
    }
}

struct BreakCase {
    const char* name;
    int nTabs, nTabWidth, nGap, nAvail, nMaxPerRow;
    std::vector<int> rowStart;
    int nTabsPerRow, nRows, nCommonWidth;
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class TabBreakRowsTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TabBreakRowsTest, BreaksAndWidens) {
    const BreakCase& c = GetParam();
    CWordArray rowStart;
    rowStart.SetSize(0, 20);
    int nTabsPerRow = -7;
    int nRows = -7;
    TabBreakRows(c.nTabs, c.nTabWidth, c.nGap, c.nAvail, c.nMaxPerRow, rowStart, nTabsPerRow,
                 nRows);
    EXPECT_EQ(Rows(rowStart), c.rowStart);
    EXPECT_EQ(nTabsPerRow, c.nTabsPerRow);
    EXPECT_EQ(nRows, c.nRows);
    EXPECT_EQ(nRows, rowStart.GetSize());
    EXPECT_EQ(TabCommonWidth(nTabsPerRow, c.nGap, c.nAvail), c.nCommonWidth);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabBreakRowsTest,
                         ::testing::Values(
                             // Tab 3 would be the fourth in a row of at most three.
                             BreakCase{"ThreePerRow", 6, 80, 7, 300, 3, {0, 3}, 3, 2, 94},
                             // Without the limit tab 3 still breaks: 80 + 7 + 264 = 351 > 300.
                             BreakCase{"NoLimit", 6, 80, 7, 300, 32000, {0, 3}, 3, 2, 94},
                             // All fit: the row is spread over the whole extent.
                             BreakCase{"OneRow", 6, 80, 7, 600, 32000, {0}, 6, 1, 93},
                             BreakCase{"ThreeRows", 7, 80, 7, 300, 3, {0, 3, 6}, 3, 3, 94},
                             // The test is made for the first tab too; when even it does not fit,
                             // every tab gets a row of its own instead of an empty first row.
                             BreakCase{"FirstTabTooWide", 3, 80, 7, 50, 32000, {0, 1, 2}, 1, 3, 49},
                             BreakCase{"NoTabAllowed", 3, 20, 7, 300, 0, {0, 1, 2}, 1, 3, 299},
                             BreakCase{"NoTabs", 0, 0, 7, 300, 3, {0}, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<BreakCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TabRotateRowsTest, BringsTheCurrentRowNextToThePageKeepingCyclicOrder) {
    CWordArray rowStart;
    SetRows(rowStart, {0, 3, 6});
    EXPECT_EQ(TabRotateRows(rowStart, 3, 3, 6), 2);
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{6, 0, 3}));
    EXPECT_EQ(TabRotateRows(rowStart, 3, 3, 4), 2);
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{3, 6, 0}));
    EXPECT_EQ(TabRotateRows(rowStart, 3, 3, 5), 0);
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{3, 6, 0}));
    EXPECT_EQ(TabRotateRows(rowStart, 3, 3, -1), 0); // in no row
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{3, 6, 0}));
    EXPECT_EQ(TabRotateRows(rowStart, 3, 3, 7), 1);
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{6, 0, 3}));
}

TEST(TabRotateRowsTest, StartingOnTabFiveOfTwoRows) {
    CWordArray rowStart;
    SetRows(rowStart, {0, 3});
    TabRotateRows(rowStart, 2, 3, 5);
    EXPECT_EQ(Rows(rowStart), (std::vector<int>{3, 0}));
}

struct RepaintCase {
    const char* name;
    BOOL bVertical, bSharedPage;
    RECT expected;
};

// GoogleTest shows a case by this in place of its bytes.
void PrintTo(const RepaintCase& c, std::ostream* os) {
    *os << c.name;
}

class TabRepaintRectTest : public ::testing::TestWithParam<RepaintCase> {};

std::vector<int> Edges(const RECT& rc) {
    return {rc.left, rc.top, rc.right, rc.bottom};
}

// A change of any rows repaints all of them; one that stays in the row next
// to the page ends one row (25) and three pixels out from the page's edge at
// 100. Vertical: the rows lie toward smaller x.
TEST_P(TabRepaintRectTest, CoversTheRowsAndThePage) {
    const RepaintCase& c = GetParam();
    const RECT rcPage = {10, 100, 310, 300};
    EXPECT_EQ(Edges(TabRepaintRect(rcPage, 2, 19, c.bVertical, c.bSharedPage)), Edges(c.expected));
    RECT first = c.expected;
    (c.bVertical ? first.left : first.top) = 72;
    EXPECT_EQ(Edges(TabFirstRowRepaintRect(rcPage, 2, 19, c.bVertical, c.bSharedPage)),
              Edges(first));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabRepaintRectTest,
    ::testing::Values(RepaintCase{"Horizontal", FALSE, FALSE, {2, 50, 3000, 308}},
                      RepaintCase{"HorizontalShared", FALSE, TRUE, {2, 50, 3000, 106}},
                      RepaintCase{"Vertical", TRUE, FALSE, {-50, 0, 318, 3000}},
                      RepaintCase{"VerticalShared", TRUE, TRUE, {-50, 0, 318, 106}}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

} // namespace
