// Painting, pixel by pixel: the strip of the worked example drawn into a
// memory bitmap that starts as a sentinel colour, against an image made from
// the example's own numbers; one tab's bitmap; the focus title window's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "corvane/gdi/image.h"
#include "corvane/gdi/state.h"
#include "corvane/gdi/surface.h"
#include "corvane/user/state.h"
#include "tabdraw.h"
#include "tabtest_dialog.h"
#include "tabtest_util.h"
#include "tabtitle.h"

namespace {

using corvane::gdi::Surface;
using tabtest::CRecordingTabDlg;
using tabtest::TabConfig;

constexpr COLORREF kSentinel = RGB(1, 2, 3);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(140, 140, 140);

// A memory DC with a bitmap of its own, filled with the sentinel.
class Canvas {
public:
    Canvas(int cx, int cy) {
        CClientDC screen(nullptr);
        dc.CreateCompatibleDC(&screen);
        bitmap_.CreateCompatibleBitmap(&screen, cx, cy);
        pOld_ = dc.SelectObject(&bitmap_);
        CBrush fill(kSentinel);
        const RECT rc = {0, 0, cx, cy};
        dc.FillRect(&rc, &fill);
    }
    ~Canvas() { dc.SelectObject(pOld_); }
    const Surface& pixels() const { return *corvane::gdi::bitmap_surface(bitmap_); }
    COLORREF at(int x, int y) const {
        return corvane::gdi::colorref_from_pixel(pixels().pixel(x, y));
    }
    // A line from its first point up to, not including, its last; across,
    // down or at 45 degrees, which is all the strip draws.
    void line(POINT a, POINT b, COLORREF color) {
        const int dx = (b.x > a.x) - (b.x < a.x);
        const int dy = (b.y > a.y) - (b.y < a.y);
        ASSERT_TRUE(a.x == b.x || a.y == b.y || std::abs(b.x - a.x) == std::abs(b.y - a.y));
        for (POINT p = a; p.x != b.x || p.y != b.y; p.x += dx, p.y += dy) {
            dc.SetPixel(p.x, p.y, color);
        }
    }
    void polyline(std::initializer_list<POINT> points, COLORREF color) {
        const POINT* prev = nullptr;
        for (const POINT& p : points) {
            if (prev != nullptr) {
                line(*prev, p, color);
            }
            prev = &p;
        }
    }

    CDC dc;

private:
    CBitmap bitmap_;
    CBitmap* pOld_ = nullptr;
};

// Where two canvases differ, the first few places.
std::string Differences(const Canvas& actual, const Canvas& expected) {
    std::ostringstream out;
    int n = 0;
    const Surface& a = actual.pixels();
    const Surface& e = expected.pixels();
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != e.pixel(x, y) && n++ < 12) {
                out << "(" << x << "," << y << ") is " << std::hex << a.pixel(x, y) << " not "
                    << e.pixel(x, y) << std::dec << "\n";
            }
        }
    }
    if (n > 0) {
        out << n << " pixels differ\n";
    }
    return out.str();
}

std::vector<int> Rect(const void* p) {
    const RECT& r = *static_cast<const RECT*>(p);
    return {r.left, r.top, r.right, r.bottom};
}

class TabPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        tabtest::StartPlatform();
        TabLibInit();
        LOGFONT lf = {};
        lf.lfHeight = 16;
        lstrcpy(lf.lfFaceName, "Arial");
        ASSERT_TRUE(font_.CreateFontIndirect(&lf));
    }
    void TearDown() override { TabLibTerm(); }

    // A started dialog set to the worked example: L 10, T 100, R 310, B 300,
    // tab width 50, gap 7, three tabs a row, two rows, tab 1 current.
    void SetExample(CTabDialog& dlg) {
        dlg.m_rcPage = RECT{10, 100, 310, 300};
        dlg.m_nTabWidth = 50;
        dlg.m_nGap = 7;
        dlg.m_nTabsPerRow = 3;
        dlg.m_nRows = 2;
        dlg.m_rowStart.SetSize(0, -1);
        dlg.m_rowStart.Add(0);
        dlg.m_rowStart.Add(3);
        dlg.m_nCurTab = 1;
    }
    TabConfig ExampleConfig() {
        TabConfig config;
        config.captions = {"A", "B", "C", "D", "E"};
        config.pages = {"CHECK_DIALOG", nullptr, nullptr, nullptr, nullptr};
        config.pTabFont = &font_;
        config.pSelFont = &font_;
        return config;
    }

    CFont font_;
};

TEST_F(TabPaintTest, WorkedExampleIsDrawnPixelForPixel) {
    CRecordingTabDlg dlg(ExampleConfig());
    SetExample(dlg);
    Canvas actual(340, 320);
    dlg.PaintTabs(&actual.dc);

    EXPECT_EQ(dlg.m_nTextHeight, 19);
    ASSERT_EQ(dlg.m_tabRects.GetSize(), 5);
    const std::vector<std::vector<int>> rects = {{10, 81, 66, 100},
                                                 {67, 81, 123, 100},
                                                 {124, 81, 180, 100},
                                                 {18, 56, 74, 75},
                                                 {75, 56, 131, 75}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Rect(dlg.m_tabRects[i]), rects[i]) << i;
        EXPECT_EQ(dlg.m_rectTabIndex[i], i);
    }
    EXPECT_EQ(dlg.m_nSelRowY, 81);
    EXPECT_EQ(dlg.m_strTitle, "B");
    RECT rcTitle;
    ::GetWindowRect(dlg.TitleWindow(), &rcTitle);
    dlg.ScreenToClient(reinterpret_cast<LPPOINT>(&rcTitle));
    EXPECT_EQ(std::vector<int>({rcTitle.left, rcTitle.top}), std::vector<int>({70, 77}));
    ::GetClientRect(dlg.TitleWindow(), &rcTitle);
    EXPECT_EQ(std::vector<int>({rcTitle.right, rcTitle.bottom}), std::vector<int>({50, 26}));

    // The expected image: each caption centred on its cell, then the lines the
    // example lists, in the order they are drawn.
    Canvas expected(340, 320);
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextAlign(TA_CENTER | TA_TOP);
    CFont* pOld = expected.dc.SelectObject(&font_);
    ASSERT_EQ(expected.dc.GetTextExtent("y", 1).cy, 16);
    const struct {
        const char* text;
        int x, y;
    } captions[] = {{"A", 38, 81}, {"B", 95, 81}, {"C", 152, 81}, {"D", 46, 56}, {"E", 103, 56}};
    for (const auto& c : captions) {
        expected.dc.TextOut(c.x, c.y, c.text, 1);
    }
    expected.dc.SelectObject(pOld);
    // Tab 0.
    expected.polyline({{67, 100}, {67, 81}, {62, 76}, {15, 76}, {10, 81}, {10, 100}}, kBlack);
    expected.polyline({{66, 99}, {66, 81}, {61, 76}}, kGrey);
    expected.polyline({{61, 77}, {15, 77}, {11, 81}, {11, 100}}, kWhite);
    // Tab 1, current: open into the page.
    expected.polyline({{124, 100}, {124, 81}, {119, 76}, {72, 76}, {67, 81}, {67, 100}}, kBlack);
    expected.polyline({{123, 100}, {123, 81}, {118, 76}}, kGrey);
    expected.polyline({{122, 101}, {122, 81}, {117, 76}}, kGrey);
    expected.polyline({{118, 77}, {72, 77}, {68, 81}, {68, 101}}, kWhite);
    expected.polyline({{118, 78}, {72, 78}, {69, 81}, {69, 101}}, kWhite);
    expected.polyline({{67, 100}, {9, 100}}, kBlack);
    expected.polyline({{124, 100}, {310, 100}}, kBlack);
    expected.polyline({{67, 101}, {11, 101}}, kWhite);
    expected.polyline({{124, 101}, {310, 101}}, kWhite);
    expected.polyline({{67, 102}, {11, 102}}, kWhite);
    expected.polyline({{124, 102}, {309, 102}}, kWhite);
    // Tab 2 ends the full row 0: the base line runs on to the row's end.
    expected.polyline({{181, 100}, {181, 81}, {176, 76}, {129, 76}, {124, 81}, {124, 100}}, kBlack);
    expected.polyline({{180, 99}, {180, 81}, {175, 76}}, kGrey);
    expected.polyline({{181, 100}, {311, 100}}, kBlack);
    expected.polyline({{181, 101}, {310, 101}}, kWhite);
    expected.polyline({{175, 77}, {129, 77}, {125, 81}, {125, 100}}, kWhite);
    // Row 1, 8 pixels further along, 25 further out.
    expected.polyline({{75, 75}, {75, 56}, {70, 51}, {23, 51}, {18, 56}, {18, 75}}, kBlack);
    expected.polyline({{74, 74}, {74, 56}, {69, 51}}, kGrey);
    expected.polyline({{69, 52}, {23, 52}, {19, 56}, {19, 75}}, kWhite);
    // Tab 4 ends the short last row: the corner of the page behind it.
    expected.polyline({{132, 75}, {132, 56}, {127, 51}, {80, 51}, {75, 56}, {75, 75}}, kBlack);
    expected.polyline({{131, 74}, {131, 56}, {126, 51}}, kGrey);
    expected.polyline({{306, 76}, {318, 76}}, kBlack);
    expected.polyline({{307, 77}, {318, 77}}, kWhite);
    expected.polyline({{126, 52}, {80, 52}, {76, 56}, {76, 75}}, kWhite);
    // The page frame and the page behind row 1.
    expected.polyline({{10, 100}, {10, 300}, {310, 300}, {310, 100}}, kBlack);
    expected.polyline({{318, 76}, {318, 292}, {310, 292}}, kBlack);
    expected.polyline({{11, 101}, {11, 300}}, kWhite);
    expected.polyline({{12, 101}, {12, 299}}, kWhite);
    expected.polyline({{11, 299}, {309, 299}, {309, 100}}, kGrey);
    expected.polyline({{12, 298}, {308, 298}, {308, 101}}, kGrey);
    expected.polyline({{317, 76}, {317, 291}, {310, 291}}, kGrey);

    EXPECT_EQ(Differences(actual, expected), "");
    dlg.DestroyWindow();
}

// A paint leaves out what lies outside its clip box. Eight tabs, three a
// row, the short row next to the page (so the page frame draws the base line
// behind it), bitmaps on the tabs: for bands through each row, between rows
// and over the frame alone, a clipped paint draws inside the band exactly
// what a whole paint draws, nothing outside it, and records every tab.
TEST_F(TabPaintTest, PaintThroughAClipBoxDrawsWhatAWholePaintDrawsThere) {
    for (const BOOL bVertical : {FALSE, TRUE}) {
        TabConfig config = ExampleConfig();
        config.captions = {"A", "B", "C", "D", "E", "F", "G", "H"};
        config.pages = {"CHECK_DIALOG", nullptr, nullptr, nullptr,
                        nullptr,        nullptr, nullptr, nullptr};
        config.nBitmaps = 6;
        config.bVertical = bVertical;
        CRecordingTabDlg dlg(config);
        SetExample(dlg);
        dlg.m_nRows = 3;
        dlg.m_rowStart.SetSize(0, -1);
        for (const WORD nFirst : {6, 0, 3}) {
            dlg.m_rowStart.Add(nFirst);
        }
        dlg.m_nCurTab = 7;
        Canvas whole(340, 320);
        dlg.PaintTabs(&whole.dc);
        std::vector<std::vector<int>> wholeRects;
        for (int i = 0; i < dlg.m_tabRects.GetSize(); ++i) {
            wholeRects.push_back(Rect(dlg.m_tabRects[i]));
        }
        ASSERT_EQ(wholeRects.size(), 8u);

        // Across bands: row 0, the edges where rows 0 and 1 meet, row 2, the page only.
        for (const auto& [c0, c1] :
             {std::pair{76, 103}, {70, 77}, {77, 90}, {20, 50}, {150, 320}}) {
            const RECT band = bVertical ? RECT{c0, 0, c1, 320} : RECT{0, c0, 340, c1};
            Canvas clipped(340, 320);
            clipped.dc.IntersectClipRect(&band);
            dlg.PaintTabs(&clipped.dc);
            int nDrawn = 0;
            for (int y = 0; y < 320; ++y) {
                for (int x = 0; x < 340; ++x) {
                    const POINT pt = {x, y};
                    const COLORREF expected = PtInRect(&band, pt) ? whole.at(x, y) : kSentinel;
                    ASSERT_EQ(clipped.at(x, y), expected)
                        << "vertical " << bVertical << " band " << c0 << " at " << x << "," << y;
                    nDrawn += expected != kSentinel;
                }
            }
            EXPECT_GT(nDrawn, 0) << c0;
            for (int i = 0; i < 8; ++i) {
                EXPECT_EQ(Rect(dlg.m_tabRects[i]), wholeRects[i]) << c0 << " " << i;
            }
        }
        dlg.DestroyWindow();
    }
}

// InvalidateTab asks for the tab's hit rectangle of the last paint and no
// more; a tab without one asks for nothing.
TEST_F(TabPaintTest, InvalidateTabAsksForItsHitRectangleOnly) {
    CRecordingTabDlg dlg(TabConfig{});
    corvane::user::run_until_idle();
    RECT rcUpdate;
    ASSERT_FALSE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE));
    for (int p = 0; p < dlg.m_rectTabIndex.GetSize(); ++p) {
        const int nTab = dlg.m_rectTabIndex[p];
        dlg.InvalidateTab(nTab);
        ASSERT_TRUE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE)) << nTab;
        EXPECT_EQ(Rect(&rcUpdate), Rect(dlg.m_tabRects[p])) << nTab;
        corvane::user::run_until_idle();
    }
    dlg.InvalidateTab(6);
    EXPECT_FALSE(::GetUpdateRect(dlg.m_hWnd, &rcUpdate, FALSE));
    dlg.DestroyWindow();
}

TEST_F(TabPaintTest, VerticalFrameRunsAlongThePageDepthAndRcPageIsKept) {
    TabConfig config = ExampleConfig();
    config.captions = {"A", "B"};
    config.pages = {"CHECK_DIALOG", nullptr};
    config.bVertical = TRUE;
    CRecordingTabDlg dlg(config);
    dlg.m_rcPage = RECT{9, 67, 355, 244};
    dlg.m_nTabWidth = 50;
    dlg.m_nGap = 7;
    dlg.m_nTabsPerRow = 2;
    dlg.m_nRows = 1;
    dlg.m_rowStart.SetSize(0, -1);
    dlg.m_rowStart.Add(0);
    dlg.m_nCurTab = 0;
    dlg.m_cyBitmap = 0;
    Canvas canvas(420, 250);
    dlg.PaintTabs(&canvas.dc);
    ASSERT_EQ(dlg.m_nTextHeight, 19);
    // (67, 9) -> (413, 9) -> (413, 193) -> (67, 193), each end point left out.
    for (int x = 68; x < 413; ++x) {
        EXPECT_EQ(canvas.at(x, 9), kBlack) << x;
        EXPECT_EQ(canvas.at(x + 1, 193), kBlack) << x;
    }
    for (int y = 9; y < 193; ++y) {
        EXPECT_EQ(canvas.at(413, y), kBlack) << y;
    }
    EXPECT_EQ(canvas.at(413, 193), kBlack);
    EXPECT_EQ(canvas.at(414, 100), kSentinel);
    EXPECT_EQ(std::vector<int>(
                  {dlg.m_rcPage.left, dlg.m_rcPage.top, dlg.m_rcPage.right, dlg.m_rcPage.bottom}),
              std::vector<int>({9, 67, 355, 244}));
    // The hit rectangles are the horizontal ones turned.
    EXPECT_EQ(Rect(dlg.m_tabRects[0]), (std::vector<int>{48, 9, 67, 65}));
    dlg.DestroyWindow();
}

// Only these colours may appear inside the caption cell of a tab.
bool OnlyColours(const Canvas& canvas, const RECT& cell, std::initializer_list<COLORREF> allowed) {
    for (int y = cell.top; y < cell.bottom; ++y) {
        for (int x = cell.left; x < cell.right; ++x) {
            const COLORREF c = canvas.at(x, y);
            if (std::find(allowed.begin(), allowed.end(), c) == allowed.end()) {
                return false;
            }
        }
    }
    return true;
}

TEST_F(TabPaintTest, CaptionColoursDisabledGreyAndNoColourCarriedOn) {
    TabConfig config = ExampleConfig();
    config.crSelText = RGB(255, 0, 0);
    CRecordingTabDlg dlg(config);
    SetExample(dlg);
    dlg.DisableTab(0);
    dlg.DisableTab(1); // the current tab
    Canvas canvas(340, 320);
    dlg.PaintTabs(&canvas.dc);
    // Inside the caption cells there are only the caption and the sentinel.
    const RECT cell0 = {14, 82, 63, 97}, cell1 = {71, 82, 120, 97}, cell2 = {128, 82, 177, 97};
    const COLORREF kDisabled = RGB(80, 80, 80);
    EXPECT_TRUE(OnlyColours(canvas, cell0, {kSentinel, kDisabled}));
    EXPECT_TRUE(OnlyColours(canvas, cell1, {kSentinel, kDisabled}));
    EXPECT_FALSE(OnlyColours(canvas, cell1, {kSentinel}));
    // A tab without a colour of its own has the normal text colour, never the
    // grey of the disabled tabs before it.
    EXPECT_TRUE(OnlyColours(canvas, cell2, {kSentinel, kBlack}));
    EXPECT_FALSE(OnlyColours(canvas, cell2, {kSentinel}));

    dlg.EnableTab(0);
    dlg.EnableTab(1);
    Canvas again(340, 320);
    dlg.PaintTabs(&again.dc);
    EXPECT_TRUE(OnlyColours(again, cell0, {kSentinel, kBlack}));
    EXPECT_TRUE(OnlyColours(again, cell1, {kSentinel, RGB(255, 0, 0)}));
    EXPECT_TRUE(OnlyColours(again, cell2, {kSentinel, kBlack}));
    dlg.DestroyWindow();
}

TEST_F(TabPaintTest, TabsAfterTheCurrentOneGoBackToTheDrawingFont) {
    // Only a selected-caption font: the other tabs are drawn in the dialog's.
    LOGFONT lf = {};
    lf.lfHeight = 24;
    lf.lfWeight = FW_BOLD;
    lstrcpy(lf.lfFaceName, "Arial");
    CFont big;
    ASSERT_TRUE(big.CreateFontIndirect(&lf));
    TabConfig config = ExampleConfig();
    config.pTabFont = nullptr;
    config.pSelFont = &big;
    CRecordingTabDlg dlg(config);
    SetExample(dlg);
    Canvas actual(340, 320);
    dlg.PaintTabs(&actual.dc);

    CFont* pDialogFont = CFont::FromHandle(HFONT(static_cast<WORD>(dlg.SendMessage(WM_GETFONT))));
    Canvas expected(340, 320);
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextAlign(TA_CENTER | TA_TOP);
    CFont* pOld = expected.dc.SelectObject(pDialogFont);
    const int cy = expected.dc.GetTextExtent("y", 1).cy;
    const int Y = 100 - cy - 3;
    expected.dc.TextOut(152, Y, "C", 1); // tab 2, right after the current tab
    expected.dc.SelectObject(pOld);
    // Tab 2's caption cell, inside its outline.
    for (int y = Y; y < Y + cy; ++y) {
        for (int x = 128; x < 177; ++x) {
            ASSERT_EQ(actual.at(x, y), expected.at(x, y)) << x << "," << y;
        }
    }
    dlg.DestroyWindow();
}

TEST_F(TabPaintTest, BitmapIsCopiedBesideTheNearEdgeInBothStyles) {
    TabConfig config = ExampleConfig();
    config.nBitmaps = 1;
    const std::size_t nDcs = corvane::gdi::gdi_counts().dcs;
    for (const BOOL bVertical : {FALSE, TRUE}) {
        config.bVertical = bVertical;
        CRecordingTabDlg dlg(config);
        const HBITMAP hBitmap = HBITMAP(dlg.m_pTabBitmaps->GetAt(0));
        const Surface* pBits = corvane::gdi::bitmap_surface(hBitmap);
        ASSERT_NE(pBits, nullptr);
        ASSERT_EQ(pBits->width(), 13);
        CPen grey(PS_SOLID, 1, kGrey);
        Canvas canvas(120, 120);
        canvas.dc.SelectStockObject(BLACK_PEN);
        // a0 = 13 - 3 = 10, c0 = 81: the bitmap goes to along 15, across 82.
        DrawTab(&canvas.dc, 16, 70, 13, 81, 7, &grey, FALSE, FALSE, 310, 10, 0, FALSE, 8, hBitmap,
                FALSE, &dlg);
        for (int y = 0; y < pBits->height(); ++y) {
            for (int x = 0; x < pBits->width(); ++x) {
                const int cx = bVertical ? 82 + x : 15 + x;
                const int cy = bVertical ? 15 + y : 82 + y;
                ASSERT_EQ(canvas.pixels().pixel(cx, cy), pBits->pixel(x, y))
                    << "vertical " << bVertical << " at " << x << "," << y;
            }
        }
        dlg.DestroyWindow();
    }
    EXPECT_EQ(corvane::gdi::gdi_counts().dcs, nDcs);
}

// The title window's frame in screen pixels: the border of f, given in the
// title window's client coordinates.
struct FrameCheck {
    int nGrey = 0;     // border pixels in the light grey
    int nInverted = 0; // border pixels that differ from the ground under them
    int nBorder = 0;
};

FrameCheck CheckFrame(HWND hTitle, const RECT& f, std::uint32_t ground) {
    FrameCheck check;
    POINT origin = {0, 0};
    ClientToScreen(hTitle, &origin);
    const Surface& screen = corvane::gdi::screen();
    auto visit = [&](int x, int y) {
        const std::uint32_t p = screen.pixel(origin.x + x, origin.y + y);
        ++check.nBorder;
        check.nGrey += p == 0xC0C0C0;
        check.nInverted += p != ground;
    };
    for (int x = f.left; x < f.right; ++x) {
        visit(x, f.top);
        visit(x, f.bottom - 1);
    }
    for (int y = f.top + 1; y < f.bottom - 1; ++y) {
        visit(f.left, y);
        visit(f.right - 1, y);
    }
    return check;
}

TEST_F(TabPaintTest, TitleFrameIsDottedWhileFocusedAndLightGreyOtherwise) {
    for (const bool bBitmaps : {false, true}) {
        TabConfig config;
        config.captions = {"Radio", "", "Edit"}; // tab 1: an empty caption
        config.pages = {"RADIO_DIALOG", "CHECK_DIALOG", "EDIT_DIALOG"};
        config.nInitialTab = 1;
        config.nBitmaps = bBitmaps ? 3 : -1;
        CRecordingTabDlg dlg(config);
        corvane::user::run_until_idle();
        const HWND hTitle = dlg.TitleWindow();
        ASSERT_EQ(::GetFocus(), hTitle);

        // With an empty caption the frame is 2 * gap + 2 wide, centred J / 2
        // past the window's centre, one pixel above the caption row.
        RECT rc;
        ::GetClientRect(hTitle, &rc);
        const int J = dlg.GetBitmapRoom();
        const int m = (rc.right + J) / 2;
        POINT row = {0, dlg.m_nSelRowY};
        dlg.ClientToScreen(&row);
        ::ScreenToClient(hTitle, &row);
        RECT f = {m - dlg.m_nGap - 1, row.y - 1, m + dlg.m_nGap + 1, 0};
        // The bottom follows the extent's height of the empty caption.
        CClientDC dc(&dlg);
        CFont* pOld = dc.SelectObject(dlg.m_pTabFont);
        f.bottom = row.y + dc.GetTextExtent("", 0).cy + 3;
        dc.SelectObject(pOld);

        POINT inside = {f.left + 2, f.top + 2};
        ::ClientToScreen(hTitle, &inside);
        const std::uint32_t ground = corvane::gdi::screen().pixel(inside.x, inside.y);
        const FrameCheck focused = CheckFrame(hTitle, f, ground);
        EXPECT_EQ(focused.nInverted, (focused.nBorder + 1) / 2) << "bitmaps " << bBitmaps;
        EXPECT_EQ(dlg.m_bTitleFocus, TRUE);

        dlg.GetDlgItem(IDOK)->SetFocus();
        corvane::user::run_until_idle();
        EXPECT_EQ(dlg.m_bTitleFocus, FALSE);
        const FrameCheck unfocused = CheckFrame(hTitle, f, ground);
        EXPECT_EQ(unfocused.nGrey, unfocused.nBorder) << "bitmaps " << bBitmaps;
        dlg.DestroyWindow();
    }
}

TEST_F(TabPaintTest, ClickOnTheTitleWindowOnlyTakesTheFocus) {
    TabConfig config;
    CRecordingTabDlg dlg(config);
    corvane::user::run_until_idle();
    dlg.GetDlgItem(IDOK)->SetFocus();
    dlg.log.clear();
    ::SendMessage(dlg.TitleWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(::GetFocus(), dlg.TitleWindow());
    EXPECT_TRUE(dlg.log.empty());
    EXPECT_EQ(dlg.m_nCurTab, 0);
    dlg.DestroyWindow();
}

} // namespace
