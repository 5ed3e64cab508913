// USER's text calls: tab stops of TabbedTextOut and GetTabbedTextExtent, and
// GrayString's solid and dithered grey, with and without an output function.
#include <cstring>
#include <string>
#include <vector>

#include "corvane/gdi/image.h"
#include "corvane/gdi/surface.h"
#include "test_util.h"

namespace corvane::user::test {
namespace {

constexpr COLORREF kGround = RGB(1, 2, 3);

class TextOutTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        dc_ = CreateCompatibleDC(HDC{});
        bitmap_ = CreateBitmap(80, 20, 1, 32, nullptr);
        SelectObject(dc_, bitmap_);
        font_ =
            CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        SelectObject(dc_, font_);
        SetBkMode(dc_, TRANSPARENT);
        clear();
    }
    void TearDown() override {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
        DeleteObject(font_);
        UserTest::TearDown();
    }

    void clear() {
        HBRUSH b = CreateSolidBrush(kGround);
        RECT all{0, 0, 80, 20};
        FillRect(dc_, &all, b);
        DeleteObject(b);
    }
    COLORREF at(int x, int y) const {
        return gdi::colorref_from_pixel(gdi::bitmap_surface(bitmap_)->pixel(x, y));
    }
    // Every pixel's colour, row by row.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x)
                out.push_back(at(x, y));
        return out;
    }
    int width(const char* s) const {
        return LOWORD(GetTextExtent(dc_, s, static_cast<int>(std::strlen(s))));
    }
    // The pixels of TextOut's runs, each at its own x.
    std::vector<COLORREF> runs(std::initializer_list<std::pair<int, const char*>> at) {
        clear();
        for (auto [x, s] : at)
            TextOut(dc_, x, 2, s, static_cast<int>(std::strlen(s)));
        auto out = pixels();
        clear();
        return out;
    }

    HDC dc_{};
    HBITMAP bitmap_{};
    HFONT font_{};
};

TEST_F(TextOutTest, TabsGoToTheStopsFromTheOriginThenEveryEightAverageCharacters) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    const int eight = 8 * tm.tmAveCharWidth, a = width("A"), ab = width("AB");
    ASSERT_GE(ab, 10);
    ASSERT_GT(eight, 25 + a);
    const int stops[] = {10, 25};
    struct Case {
        const char* text;
        int count;
        const int* stops;
        int width;
    };
    for (Case c :
         {Case{"A\tB", 2, stops, 10 + width("B")}, Case{"A\tB\tA", 2, stops, 25 + a},
          // A run that reaches a stop goes on to the next one.
          Case{"AA\tB", 2, stops, 25 + width("B")},
          Case{"A\tB\tA\tB", 2, stops, eight + width("B")}, Case{"A\tB", 1, stops, 10 + width("B")},
          Case{"A\t\tB", 1, stops, 20 + width("B")}, Case{"A\tB", 0, nullptr, eight + width("B")},
          Case{"AB", 2, stops, ab}, Case{"", 2, stops, 0}}) {
        const int n = static_cast<int>(std::strlen(c.text));
        DWORD extent = GetTabbedTextExtent(dc_, c.text, n, c.count, c.stops);
        EXPECT_EQ(LOWORD(extent), c.width) << c.text << " " << c.count;
        EXPECT_EQ(HIWORD(extent), tm.tmHeight) << c.text;
    }
    EXPECT_EQ(GetTabbedTextExtent(HDC{}, "A\tB", 3, 0, nullptr), 0u);
    EXPECT_EQ(TabbedTextOut(HDC{}, 0, 0, "A\tB", 3, 0, nullptr, 0), 0);
}

TEST_F(TextOutTest, TabbedTextOutDrawsEachRunAtItsStopAndFillsTheGapsWhenOpaque) {
    const int stops[] = {20, 40};
    // The origin at 5, the text from 8: stops at 25 and 45.
    const auto expected = runs({{8, "A"}, {25, "B"}, {45, "AB"}});
    const LONG extent = TabbedTextOut(dc_, 8, 2, "A\tB\tAB", 6, 2, stops, 5);
    EXPECT_EQ(pixels(), expected);
    EXPECT_EQ(LOWORD(extent), 45 + width("AB") - 8);

    // Opaque: the background runs on from each run to its stop.
    clear();
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 255, 0));
    TabbedTextOut(dc_, 8, 2, "A\tB", 3, 2, stops, 5);
    TEXTMETRIC tm{};
    GetTextMetrics(dc_, &tm);
    for (int x : {8, 20, 24, 25 + width("B") - 1})
        EXPECT_NE(at(x, 2), kGround) << x;
    EXPECT_EQ(at(7, 2), kGround);
    EXPECT_EQ(at(25 + width("B"), 2), kGround);
    EXPECT_EQ(at(20, 2 + tm.tmHeight), kGround);

    // The current position: drawn from it, moved past the text.
    SetBkMode(dc_, TRANSPARENT);
    const auto from_cp = runs({{8, "A"}, {25, "B"}});
    SetTextAlign(dc_, TA_UPDATECP);
    MoveTo(dc_, 8, 2);
    TabbedTextOut(dc_, 0, 0, "A\tB", 3, 2, stops, 5);
    EXPECT_EQ(pixels(), from_cp);
    EXPECT_EQ(LOWORD(GetCurrentPosition(dc_)), 25 + width("B"));
    EXPECT_EQ(GetTextAlign(dc_), static_cast<UINT>(TA_UPDATECP));
}

BOOL CALLBACK draw_block(HDC dc, LPARAM data, int count) {
    auto* seen = reinterpret_cast<std::vector<int>*>(data);
    seen->push_back(count);
    PatBlt(dc, 1, 1, 3, 2, WHITENESS);
    return count != 99;
}

TEST_F(TextOutTest, GrayStringDrawsInTheSolidGreyOrThroughTheDither) {
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    ASSERT_NE(grey, 0u);
    // The text's own ink, from TextOut in black.
    const auto ink = runs({{4, "Wx"}});
    auto inked = [&](int x, int y) { return ink[static_cast<std::size_t>(y * 80 + x)] != kGround; };

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_TRUE(GrayString(dc_, red, nullptr, reinterpret_cast<LPARAM>("Wx"), 0, 4, 2, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(at(x, y), inked(x, y) ? grey : kGround) << x << "," << y;

    // Without a solid grey: every other pixel of the ink, in the brush.
    const int element = COLOR_GRAYTEXT;
    const COLORREF black = RGB(0, 0, 0);
    SetSysColors(1, &element, &black);
    clear();
    EXPECT_TRUE(GrayString(dc_, red, nullptr, reinterpret_cast<LPARAM>("Wx"), 2, 4, 2, 0, 0));
    int painted = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool even = (x - 4 + y - 2) % 2 == 0;
            ASSERT_EQ(at(x, y), inked(x, y) && even ? RGB(255, 0, 0) : kGround) << x << "," << y;
            painted += at(x, y) != kGround;
        }
    EXPECT_GT(painted, 10);
    // A null brush greys in the DC's.
    clear();
    HGDIOBJ old = SelectObject(dc_, GetStockObject(BLACK_BRUSH));
    GrayString(dc_, HBRUSH{}, nullptr, reinterpret_cast<LPARAM>("Wx"), 2, 4, 2, 0, 0);
    EXPECT_EQ(at(4, 2), inked(4, 2) ? black : kGround);
    SelectObject(dc_, old);
    DeleteObject(red);
    EXPECT_FALSE(
        GrayString(HDC{}, HBRUSH{}, nullptr, reinterpret_cast<LPARAM>("Wx"), 2, 0, 0, 0, 0));
    EXPECT_FALSE(GrayString(dc_, HBRUSH{}, nullptr, 0, 2, 0, 0, 0, 0));
}

TEST_F(TextOutTest, GrayStringTakesWhatItsOutputFunctionDrawsWithinItsBox) {
    std::vector<int> seen;
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(
        GrayString(dc_, HBRUSH{}, draw_block, reinterpret_cast<LPARAM>(&seen), 7, 10, 5, 3, 10));
    EXPECT_EQ(seen, std::vector<int>{7});
    // A count of 0 goes to the function as it is: its data is no string.
    GrayString(dc_, HBRUSH{}, draw_block, reinterpret_cast<LPARAM>(&seen), 0, 10, 5, 3, 10);
    EXPECT_EQ(seen, (std::vector<int>{7, 0}));
    // The block (1, 1)..(4, 3) cut to the three pixels of the box's width.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool block = x >= 11 && x < 13 && y >= 6 && y < 8;
            ASSERT_EQ(at(x, y), block ? grey : kGround) << x << "," << y;
        }
    // An output function that fails: nothing drawn.
    clear();
    EXPECT_FALSE(
        GrayString(dc_, HBRUSH{}, draw_block, reinterpret_cast<LPARAM>(&seen), 99, 10, 5, 8, 8));
    EXPECT_EQ(at(12, 6), kGround);
}

} // namespace
} // namespace corvane::user::test
