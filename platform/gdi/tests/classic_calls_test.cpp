// Calls classic programs make beside the everyday drawing: DIB pattern brushes,
// the display's DCs and ICs.
#include <cstring>

#include "gdi_fixture.h"
#include "win16/kernel.h"

namespace corvane::gdi::testing {
namespace {

// A packed 24-bit DIB in a global block: a 2 x 2 image whose top row is
// `top_left`, `top_right` and bottom row black, white.
HGLOBAL packed_dib(COLORREF top_left, COLORREF top_right) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 2;
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    auto bgr = [](COLORREF c, std::uint8_t* p) {
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    };
    std::uint8_t rows[16] = {};
    bgr(RGB(0, 0, 0), rows);
    bgr(RGB(255, 255, 255), rows + 3);
    bgr(top_left, rows + 8);
    bgr(top_right, rows + 11);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof h + sizeof rows);
    auto* p = static_cast<std::uint8_t*>(GlobalLock(mem));
    std::memcpy(p, &h, sizeof h);
    std::memcpy(p + sizeof h, rows, sizeof rows);
    GlobalUnlock(mem);
    return mem;
}

using DibPatternBrushes = GdiTest;

TEST_F(DibPatternBrushes, TileThePackedDibAndOutliveItsBlock) {
    HDC dc = canvas(4, 4);
    HGLOBAL mem = packed_dib(RGB(255, 0, 0), RGB(0, 0, 255));
    HBRUSH brush = CreateDIBPatternBrush(mem, DIB_RGB_COLORS);
    ASSERT_TRUE(brush);
    EXPECT_FALSE(GlobalFree(mem)); // the brush keeps its own copy
    RECT all{0, 0, 4, 4};
    FillRect(dc, &all, brush);
    const COLORREF expected[2][2] = {{RGB(255, 0, 0), RGB(0, 0, 255)},
                                     {RGB(0, 0, 0), RGB(255, 255, 255)}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(x, y), expected[y % 2][x % 2]) << x << "," << y;
    LOGBRUSH log{};
    ASSERT_EQ(GetObject(brush, sizeof log, &log), static_cast<int>(sizeof log));
    EXPECT_EQ(log.lbStyle, static_cast<UINT>(BS_DIBPATTERN));
    DeleteObject(brush);
}

TEST_F(DibPatternBrushes, BadBlocksGiveNoBrush) {
    EXPECT_FALSE(CreateDIBPatternBrush(HGLOBAL{}, DIB_RGB_COLORS));
    HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    EXPECT_FALSE(CreateDIBPatternBrush(junk, DIB_RGB_COLORS));
    GlobalFree(junk);
    EXPECT_FALSE(CreateDIBPatternBrush(junk, DIB_RGB_COLORS)); // freed
    EXPECT_EQ(gdi_counts().brushes, 0u);
}

using DisplayDcs = GdiTest;

TEST_F(DisplayDcs, OnlyTheDisplayDriverOpens) {
    struct Case {
        const char* driver;
        bool opens;
    };
    const Case cases[] = {
        {"DISPLAY", true}, {"display", true}, {"Display", true},    {"DISPLAY.DRV", false},
        {"PSCRIPT", false}, {"HPPCL", false}, {"", false},          {nullptr, false},
    };
    for (const Case& c : cases) {
        const char* what = c.driver ? c.driver : "(null)";
        HDC dc = CreateDC(c.driver, nullptr, nullptr, nullptr);
        HDC ic = CreateIC(c.driver, "LPT1:", "LPT1:", nullptr);
        EXPECT_EQ(static_cast<bool>(dc), c.opens) << what;
        EXPECT_EQ(static_cast<bool>(ic), c.opens) << what;
        EXPECT_EQ(DeleteDC(dc), c.opens ? TRUE : FALSE) << what;
        EXPECT_EQ(DeleteDC(ic), c.opens ? TRUE : FALSE) << what;
    }
    EXPECT_EQ(gdi_counts().dcs, 0u);
}

TEST_F(DisplayDcs, ADcPaintsTheWholeScreenAndAnIcNothing) {
    set_screen_size(800, 600);
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC h : {dc, ic}) {
        EXPECT_EQ(GetDeviceCaps(h, HORZRES), 800);
        EXPECT_EQ(GetDeviceCaps(h, VERTRES), 600);
        EXPECT_EQ(GetDeviceCaps(h, BITSPIXEL), 32);
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(h, &tm));
        EXPECT_GT(tm.tmHeight, 0);
    }
    EXPECT_EQ(SetPixel(dc, 799, 599, RGB(255, 0, 0)), RGB(255, 0, 0));
    EXPECT_EQ(screen().pixel(799, 599), 0xFF0000u);
    EXPECT_EQ(GetPixel(dc, 799, 599), RGB(255, 0, 0));

    EXPECT_EQ(SetPixel(ic, 10, 10, RGB(0, 255, 0)), CLR_INVALID);
    EXPECT_TRUE(PatBlt(ic, 0, 0, 800, 600, WHITENESS));
    EXPECT_EQ(screen().pixel(10, 10), 0u);
    EXPECT_EQ(screen().pixel(799, 599), 0xFF0000u);

    // The DC follows the screen when it grows.
    set_screen_size(1024, 768);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
    SetPixel(dc, 1000, 700, RGB(0, 0, 255));
    EXPECT_EQ(screen().pixel(1000, 700), 0x0000FFu);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(ic));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST_F(DisplayDcs, DeleteDcLeavesTheWindowManagersDcs) {
    HDC window_dc = create_screen_dc();
    EXPECT_FALSE(DeleteDC(window_dc));
    EXPECT_EQ(GetDeviceCaps(window_dc, HORZRES), 640);
    delete_screen_dc(window_dc);
}

} // namespace
} // namespace corvane::gdi::testing
